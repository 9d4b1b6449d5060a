// The line a failed start prints, from what Qt and the libraries below it said, as recorded from
// Qt 6.4 in each situation.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/startup/StartFailure.h"

namespace quillmont {
namespace {

// The text Qt gives when no platform plugin started; most cases pass it as the failure's second
// field, and NoSuchPlugin expects its plugin list, "offscreen, xcb, wayland", to reappear in the
// line.
const QString kNoneLeft = QStringLiteral(
    "This application failed to start because no Qt platform plugin could be initialized. "
    "Reinstalling the application may fix this problem.\n\n"
    "Available platform plugins are: offscreen, xcb, wayland.\n");

// Builds the qt.qpa.plugin notice for one platform, e.g. GaveUp("xcb") names "xcb" where %1
// stands.
QString GaveUp(const char* platform) {
  return QStringLiteral(
             "Could not load the Qt platform plugin \"%1\" in \"\" even though it was "
             "found.")
      .arg(QLatin1String(platform));
}

// Pairs a recorded failure with the exact text its Line() must return; name only labels the test.
struct FailureCase {
  const char* name;
  StartFailure failure;
  const char* line;
};

// Lets gtest print a failing case by its name rather than its raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// libwayland's complaint carries no logging category, so the category is an empty QString.
const StartFailure::Message kWaylandGone{QtCriticalMsg, QString(),
                                         "Failed to create wl_display (No such file or directory)"};
const StartFailure::Message kWaylandGaveUp{QtInfoMsg, "qt.qpa.plugin", GaveUp("wayland")};
const StartFailure::Message kXcbGaveUp{QtInfoMsg, "qt.qpa.plugin", GaveUp("xcb")};

// Going by the expected lines, the fields after the messages are the closing text, extra stderr
// output, DISPLAY, WAYLAND_DISPLAY and the requested platform; the trailing "." and newline of the
// stderr text are dropped in the line.
const FailureCase kCases[] = {
    {"NoWaylandDisplayThenNoX",
     {{kWaylandGone,
       kWaylandGaveUp,
       {QtWarningMsg, "qt.qpa.xcb", "could not connect to display "},
       kXcbGaveUp},
      kNoneLeft,
      "error: XDG_RUNTIME_DIR is invalid or not set in the environment.\n",
      "",
      "wayland-7",
      ""},
     "cannot open the window: wayland (WAYLAND_DISPLAY \"wayland-7\"): Failed to create wl_display "
     "(No such file or directory); xcb (DISPLAY not set): could not connect to display; also: "
     "error: XDG_RUNTIME_DIR is invalid or not set in the environment"},
    {"XDisplayRefuses",
     {{{QtWarningMsg, "qt.qpa.xcb", "could not connect to display :5"}, kXcbGaveUp},
      kNoneLeft,
      "",
      ":5",
      "",
      "xcb"},
     "cannot open the window: xcb (DISPLAY \":5\"): could not connect to display :5"},
    {"NoSuchPlugin",
     {{{QtWarningMsg, "qt.qpa.plugin", "Could not find the Qt platform plugin \"vga\" in \"\""}},
      kNoneLeft,
      "",
      ":0",
      "",
      "vga"},
     "cannot open the window: vga: no such platform plugin (there are: offscreen, xcb, wayland)"},
    {"PluginEndsTheStartItself",
     {{{QtWarningMsg, "qt.core.standardpaths", "XDG_RUNTIME_DIR not set"}},
      "Could not find DRM device!",
      "",
      "",
      "",
      "eglfs"},
     "cannot open the window: eglfs: XDG_RUNTIME_DIR not set, Could not find DRM device!"},
    {"GivenUpWithoutAWord",
     {{kWaylandGaveUp}, kNoneLeft, "", "", "", "wayland"},
     "cannot open the window: wayland (WAYLAND_DISPLAY not set): it did not start"},
};

class StartFailureLine : public testing::TestWithParam<FailureCase> {};

TEST_P(StartFailureLine, NamesEachPlatformTriedAndWhyOnOneLine) {
  const QString line = GetParam().failure.Line();
  EXPECT_EQ(line.toStdString(), GetParam().line);
  // kNoneLeft and the stderr text both contain newlines, so this checks none of them leak into the
  // one line.
  EXPECT_FALSE(line.contains(QLatin1Char('\n')));
}

// The empty prefix leaves test names as StartFailureLine/NoSuchPlugin and so on.
INSTANTIATE_TEST_SUITE_P(, StartFailureLine, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FailureCase>& param) {
                           // Case names must be valid test identifiers, hence no spaces in them.
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace quillmont
