/*
 * The test starts the viewer in five environments where no window can be opened. Each time it must
 * exit with status 1 within kGivesUpWithin and write a single stderr line with a fixed prefix that
 * contains every string in the row's names. The switch on Setting builds the environment for the
 * child. In the refusing case a real XServer admitting only cookie holders is started and kept in
 * `refusing`, so the display exists while the viewer tries it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/Programs.h"
#include "tests/harness/XServer.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;

constexpr auto kGivesUpWithin = 5000ms;

// A display number with no server behind it: no socket and no lock file.
std::string DeadDisplay() {
  // The scan returns the first number from 917 to 999 for which stat finds neither the socket nor
  // the lock file.
  for (int number = 917; number < 1000; ++number) {
    struct stat info {};
    const std::string n = std::to_string(number);
    if (stat(("/tmp/.X11-unix/X" + n).c_str(), &info) != 0 &&
        stat(("/tmp/.X" + n + "-lock").c_str(), &info) != 0) {
      return ":" + n;
    }
  }
  // This fallback is used when every number in the range has a socket or a lock file, so the
  // display it names may be live.
  return ":999";
}

enum class Setting {
  kNoDisplay,         // neither DISPLAY nor WAYLAND_DISPLAY
  kDeadXDisplay,      // DISPLAY names a display that is not there
  kRefusingXDisplay,  // DISPLAY names a server that admits only holders of its cookie
  kNoWaylandDisplay,  // WAYLAND_DISPLAY names a compositor that is not there, no DISPLAY
  kNoPlatformPlugin,  // QT_QPA_PLATFORM names a platform Qt does not have
};

struct StartCase {
  const char* name;
  Setting setting;
  // What the line must name: the platform, and the display or plugin it was given.
  std::vector<std::string> names;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

constexpr char kMissingCompositor[] = "quillmont-no-compositor";
constexpr char kMissingPlatform[] = "quillmont-no-platform";

// Names are matched as substrings. "xcb (DISPLAY \":" fixes only the start of the display name,
// because the dead number varies; the refusing server's full name is checked at the end.
const StartCase kStartCases[] = {
    {"DisplayUnset", Setting::kNoDisplay, {"xcb (DISPLAY not set)"}},
    {"DeadDisplay", Setting::kDeadXDisplay, {"xcb (DISPLAY \":"}},
    {"XDisplayRefuses", Setting::kRefusingXDisplay, {"xcb (DISPLAY \":"}},
    {"NoWaylandCompositor",
     Setting::kNoWaylandDisplay,
     {std::string("wayland (WAYLAND_DISPLAY \"") + kMissingCompositor + "\")",
      "xcb (DISPLAY not set)"}},
    {"NoPlatformPlugin", Setting::kNoPlatformPlugin, {kMissingPlatform}},
};

class FailedStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(FailedStart, ExitsWithStatusOneAtOnceWithOneLineNamingThePlatform) {
  // `refusing` is declared before `viewer`, so it is destroyed after it, and the server outlives
  // the child's attempt to connect.
  std::unique_ptr<XServer> refusing;
  std::vector<std::string> environment;
  switch (GetParam().setting) {
    case Setting::kNoDisplay:
      environment = EnvironmentForDisplay("");
      break;
    case Setting::kDeadXDisplay:
      environment = EnvironmentForDisplay(DeadDisplay());
      break;
    case Setting::kRefusingXDisplay:
      refusing = std::make_unique<XServer>(WindowManager::kNone, Preference::kDefaults,
                                           XServer::Access::kCookieHolders);
      environment = refusing->ClientEnvironment();
      break;
    case Setting::kNoWaylandDisplay:
      environment = EnvironmentForDisplay("");
      environment.push_back(std::string("WAYLAND_DISPLAY=") + kMissingCompositor);
      break;
    case Setting::kNoPlatformPlugin:
      environment = EnvironmentForDisplay("");
      environment.push_back(std::string("QT_QPA_PLATFORM=") + kMissingPlatform);
      break;
  }
  ChildProcess viewer({ViewerProgram()}, environment);
  // An empty result means the child was still running when kGivesUpWithin ran out.
  const std::optional<int> status = viewer.WaitFor(kGivesUpWithin);
  ASSERT_TRUE(status.has_value()) << "still running without a window";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << DescribeWaitStatus(*status);

  const std::string message = viewer.Stderr();
  EXPECT_TRUE(message.starts_with("quillmont: cannot open the window: ")) << message;
  EXPECT_TRUE(message.ends_with("\n")) << message;
  // The only newline must be the last character. On an empty message size() - 1 wraps to npos and
  // this check passes, but the prefix check above fails.
  EXPECT_EQ(message.find('\n'), message.size() - 1) << "more than one line:\n" << message;
  for (const std::string& name : GetParam().names) {
    EXPECT_NE(message.find(name), std::string::npos) << "does not name " << name << ":\n"
                                                     << message;
  }
  if (refusing) {
    // This covers the part of the refusing server's display name that its row leaves open.
    EXPECT_NE(message.find(refusing->name()), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(, FailedStart, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace quillmont::harness
