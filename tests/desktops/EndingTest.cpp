// Every way the user ends the viewer, on every desktop that takes input: each ends the program at
// once, and with status 0; the signals a session sends end it by their default action.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

#include "tests/harness/DesktopTest.h"
#include "tests/harness/Limits.h"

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
  int signal = 0;  // the signal that ends it, by its default action
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

const EndingCase kUserEndings[] = {
    {"Escape", Ending::kEscape},
    {"EscapeStoppedInScrubMode", Ending::kEscapeStoppedInScrubMode},
    {"DoubleClick", Ending::kDoubleClick},
    {"CloseRequest", Ending::kCloseRequest},  // the close a window manager or compositor sends
};

const EndingCase kSignalEndings[] = {
    {"Sigint", Ending::kSigint, SIGINT},
    {"Sigterm", Ending::kSigterm, SIGTERM},
    {"Sighup", Ending::kSighup, SIGHUP},
};

class Endings : public DesktopTestWithCases<EndingCase> {
 protected:
  // The shared limit, and half a second more for a request's way through a compositor and
  // Xwayland.
  Duration EndsWithin() const {
    return row().server == DisplayServer::kXvfb ? kEndsWithin : kEndsWithin + 500ms;
  }

  void Act(Ending ending) {
    switch (ending) {
      case Ending::kEscape:
        return viewer().Keys({"Escape"});
      case Ending::kEscapeStoppedInScrubMode:
        viewer().MovePointer(100, 100);
        viewer().Click();
        viewer().MovePointer(100, 150);  // a step: the animation stops
        viewer().WaitUntilStill(viewer().StillFor(tick_));
        return viewer().Keys({"Escape"});
      case Ending::kDoubleClick:
        viewer().MovePointer(256, 192);
        return viewer().DoubleClick();
      case Ending::kCloseRequest:
        return viewer().RequestClose();
      case Ending::kSigint:
      case Ending::kSigterm:
      case Ending::kSighup:
        return viewer().process().Signal(param().signal);
    }
  }
};

TEST_P(Endings, EndTheProgramAtOnce) {
  viewer().WaitForChange(viewer().Frame());  // running
  Act(param().ending);
  const std::optional<int> status = viewer().WaitForExit(EndsWithin());
  ASSERT_TRUE(status.has_value()) << "still running " << EndsWithin().count() << " ms later";
  if (param().signal != 0) {
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == param().signal)
        << DescribeWaitStatus(*status);
  } else {
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeWaitStatus(*status);
  }
}

// Each user ending on each desktop, the close request where the desktop has one.
std::vector<std::tuple<DesktopRow, EndingCase>> UserEndings() {
  std::vector<std::tuple<DesktopRow, EndingCase>> cases;
  for (const DesktopRow& row : kDesktops) {
    for (const EndingCase& ending : kUserEndings) {
      if (ending.ending != Ending::kCloseRequest || row.closes) cases.emplace_back(row, ending);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(, Endings, ::testing::ValuesIn(UserEndings()), RowAndCaseName<EndingCase>);
// A signal reaches the process, not the window: once on each kind of display server.
INSTANTIATE_TEST_SUITE_P(
    Signals, Endings,
    ::testing::Combine(::testing::ValuesIn(RowsNamed(kDesktops, {"openbox", "sway", "xwayland"})),
                       ::testing::ValuesIn(kSignalEndings)),
    RowAndCaseName<EndingCase>);

}  // namespace
}  // namespace quillmont::harness
