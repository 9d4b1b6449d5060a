#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "tests/e2e/support/ChildProcess.h"

namespace quillmont::e2e {
namespace {

using namespace std::chrono_literals;

constexpr auto kGivesUpWithin = 5000ms;

// A display number with no server behind it: no socket and no lock file.
std::string DeadDisplay() {
  for (int number = 917; number < 1000; ++number) {
    struct stat info {};
    const std::string n = std::to_string(number);
    if (stat(("/tmp/.X11-unix/X" + n).c_str(), &info) != 0 &&
        stat(("/tmp/.X" + n + "-lock").c_str(), &info) != 0) {
      return ":" + n;
    }
  }
  return ":999";
}

struct DisplayCase {
  const char* name;
  bool dead;  // DISPLAY names a display that is not there; otherwise it is unset
};

void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

const DisplayCase kDisplayCases[] = {{"DisplayUnset", false}, {"DeadDisplay", true}};

class NoDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(NoDisplay, ExitsNonZeroAtOnceWithOneLine) {
  const std::string display = GetParam().dead ? DeadDisplay() : "";
  ChildProcess viewer({QUILLMONT_E2E_VIEWER}, EnvironmentForDisplay(display));
  const std::optional<int> status = viewer.WaitFor(kGivesUpWithin);
  ASSERT_TRUE(status.has_value()) << "still running without a display";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << DescribeWaitStatus(*status);

  const std::string message = viewer.Stderr();
  EXPECT_TRUE(message.starts_with("quillmont:")) << message;
  EXPECT_TRUE(message.ends_with("\n")) << message;
  EXPECT_EQ(message.find('\n'), message.size() - 1) << "more than one line:\n" << message;
}

INSTANTIATE_TEST_SUITE_P(, NoDisplay, ::testing::ValuesIn(kDisplayCases),
                         [](const ::testing::TestParamInfo<DisplayCase>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace quillmont::e2e
