/*
 * For each of seven ways to end it, the test checks that a running viewer ends within kEndsWithin.
 * Each row of kEndingCases reaches the test through GetParam. The test first waits for a frame
 * change, then lets Act perform the row's ending through the viewer harness, then waits for the
 * exit. Only the rows that end without a signal must also exit with status zero.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <ostream>

#include "tests/harness/Limits.h"
#include "tests/harness/ViewerTest.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;

enum class Ending {
  kEscape,
  kEscapeStoppedInScrubMode,
  kDoubleClick,
  kCloseRequest,
  kSigint,
  kSigterm,
  kSighup
};

struct EndingCase {
  const char* name;
  Ending ending;
  bool exitsWithZero;  // a signal may end it by its default action instead
};

// Makes GoogleTest print a case by its name instead of its raw bytes.
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

// The instantiation lambda turns each name into a test name, so names must stay unique and use
// only characters valid in test names.
const EndingCase kEndingCases[] = {
    {"Escape", Ending::kEscape, true},
    {"EscapeStoppedInScrubMode", Ending::kEscapeStoppedInScrubMode, true},
    {"DoubleClick", Ending::kDoubleClick, true},
    {"WindowManagerCloseRequest", Ending::kCloseRequest, true},
    {"Sigint", Ending::kSigint, false},
    {"Sigterm", Ending::kSigterm, false},
    {"Sighup", Ending::kSighup, false},
};

class Endings : public ViewerTestWithParam<EndingCase> {
 protected:
  void Act(Ending ending) {
    switch (ending) {
      case Ending::kEscape:
        return viewer().Keys({"Escape"});
      case Ending::kEscapeStoppedInScrubMode:
        // A click switches the viewer into scrub mode. The next move, 50 pixels down, steps once
        // and stops the animation; Escape is sent only once no frame has changed for a tick.
        viewer().MovePointer(100, 100);
        viewer().Click();
        viewer().MovePointer(100, 150);  // a step: the animation stops
        viewer().WaitUntilStill(StillFor(tick_));
        return viewer().Keys({"Escape"});
      case Ending::kDoubleClick:
        viewer().MovePointer(256, 192);
        return viewer().DoubleClick();
      case Ending::kCloseRequest:
        return viewer().RequestClose();
      case Ending::kSigint:
        return viewer().process().Signal(SIGINT);
      case Ending::kSigterm:
        return viewer().process().Signal(SIGTERM);
      case Ending::kSighup:
        return viewer().process().Signal(SIGHUP);
    }
  }
};

TEST_P(Endings, EndTheProgramAtOnce) {
  const EndingCase& c = GetParam();
  // Sending the ending only after a frame change makes sure the loop is already running when it
  // arrives.
  viewer().WaitForChange(viewer().Frame());  // running
  Act(c.ending);
  const std::optional<int> status = viewer().WaitForExit(kEndsWithin);
  ASSERT_TRUE(status.has_value()) << "still running " << kEndsWithin.count() << " ms later";
  // For signal rows, only the fact that the process ended within the limit is checked.
  if (c.exitsWithZero) {
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeWaitStatus(*status);
  }
}

INSTANTIATE_TEST_SUITE_P(, Endings, ::testing::ValuesIn(kEndingCases),
                         [](const ::testing::TestParamInfo<EndingCase>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace quillmont::harness
