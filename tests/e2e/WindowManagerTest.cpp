// GoogleTest before Xlib, whose None macro would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/harness/DesktopTest.h"
#include "tests/harness/FrameIndex.h"
#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Limits.h"
#include "tests/harness/Viewer.h"
#include "tests/harness/WindowManagerRequests.h"
#include "tests/harness/WindowPixels.h"
#include "tests/harness/WindowProperty.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = kFrameWidth;
constexpr int kHeight = kFrameHeight;

// What each window manager does with a window that declares no close, resize or maximize
// function, as found by trying (and kept here so that a change in one is noticed).
struct ManagerCase {
  const char* name;
  WindowManager windowManager;
  bool closesOnAltF4;         // its default key binding sends the window a close request
  bool closesOnTaskBarClose;  // it passes a task bar's _NET_CLOSE_WINDOW on to the window
};

void PrintTo(const ManagerCase& setup, std::ostream* out) { *out << setup.name; }

const ManagerCase kManagerCases[] = {
    {"openbox", WindowManager::kOpenbox, true, true},
    {"kwin_x11", WindowManager::kKwin, false, false},
    {"icewm", WindowManager::kIcewm, false, true},
    {"fluxbox", WindowManager::kFluxbox, true, true},
    {"xfwm4", WindowManager::kXfwm4, true, true},
    {"metacity", WindowManager::kMetacity, false, true},
    {"mutter", WindowManager::kMutter, false, true},
    {"none", WindowManager::kNone, false, false},
};

std::string CaseName(const ::testing::TestParamInfo<ManagerCase>& info) { return info.param.name; }

// The cases of the managers named, for a test that concerns only some of them.
std::vector<ManagerCase> CasesOf(std::initializer_list<std::string_view> names) {
  std::vector<ManagerCase> cases;
  for (const ManagerCase& setup : kManagerCases) {
    if (std::ranges::find(names, std::string_view(setup.name)) != names.end())
      cases.push_back(setup);
  }
  return cases;
}

int Brightness(const RgbImage& image, int x, int y) {
  const std::uint8_t* pixel = image.At(x, y);
  return pixel[0] + pixel[1] + pixel[2];
}

bool Black(const RgbImage& image, int x, int y) { return Brightness(image, x, y) == 0; }

// The whole client area of the viewer's window.
RgbImage ReadClientArea(const XServer& server, Viewer& viewer) {
  const auto [width, height] = viewer.Size();
  std::optional<RgbImage> pixels =
      ReadWindowPixels(server.display(), viewer.window(), {0, 0, width, height});
  if (!pixels) throw HarnessFailure("cannot read the viewer's window");
  return *std::move(pixels);
}

// The desktop of the case's window manager for each test, so that no test inherits another's focus
// or stacking.
class UnderWindowManager : public DesktopTestOf<ManagerCase> {
 protected:
  const DesktopRow& row() const override {
    for (const DesktopRow& row : kDesktops) {
      if (row.server == DisplayServer::kXvfb && row.windowManager == GetParam().windowManager)
        return row;
    }
    throw HarnessFailure(std::string("no desktop runs ") + GetParam().name);
  }
  Viewer& x11() { return viewerAs<Viewer>(); }
  XServer& server() { return x11().server(); }

  bool ExitsWithZero() {
    const std::optional<int> status = viewer().WaitForExit(kEndsWithin);
    if (!status) return false;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeWaitStatus(*status);
    return true;
  }
};

TEST_P(UnderWindowManager, EndsOnACloseRequestWhereTheManagerSendsOneAndOnEscapeAlways) {
  const ManagerCase& setup = GetParam();
  viewer().Keys({"alt+F4"});
  if (setup.closesOnAltF4) {
    EXPECT_TRUE(ExitsWithZero()) << "Alt+F4: still running";
    RestartViewer();
  } else {
    EXPECT_FALSE(viewer().WaitForExit(kEndsWithin)) << "Alt+F4 ended it";
    viewer().WaitForChange(viewer().Frame());  // and it runs on
  }
  RequestCloseFromTaskBar(server(), x11().window());
  if (setup.closesOnTaskBarClose) {
    EXPECT_TRUE(ExitsWithZero()) << "_NET_CLOSE_WINDOW: still running";
    RestartViewer();
  } else {
    EXPECT_FALSE(viewer().WaitForExit(kEndsWithin)) << "_NET_CLOSE_WINDOW ended it";
    viewer().WaitForChange(viewer().Frame());
  }
  viewer().Keys({"Escape"});
  EXPECT_TRUE(ExitsWithZero()) << "ESC after the close requests: still running";
}

TEST_P(UnderWindowManager, HasItsCaptionHintsAndATitleBar) {
  Display* display = server().display();
  const Window window = x11().window();
  char* name = nullptr;
  ASSERT_NE(XFetchName(display, window, &name), 0);
  EXPECT_STREQ(name, kCaption);  // WM_NAME too, for managers that read only that
  XFree(name);

  XSizeHints hints{};
  long supplied = 0;
  ASSERT_NE(XGetWMNormalHints(display, window, &hints, &supplied), 0);
  ASSERT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize)) << "flags " << hints.flags;
  EXPECT_EQ(
      std::vector<int>({hints.min_width, hints.min_height, hints.max_width, hints.max_height}),
      std::vector<int>({kWidth, kHeight, kWidth, kHeight}));

  const std::vector<unsigned long> motif = LongsProperty(display, window, "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 2u) << "no _MOTIF_WM_HINTS";
  ASSERT_TRUE(motif[0] & kMotifHintsFunctions);
  EXPECT_EQ(motif[1] & (kMotifFunctionAll | kMotifFunctionMinimize | kMotifFunctionMaximize |
                        kMotifFunctionClose),
            0u)
      << "functions " << motif[1];

  const std::vector<unsigned long> extents = FrameExtents(display, window);
  if (server().managed()) {
    ASSERT_EQ(extents.size(), 4u) << "no _NET_FRAME_EXTENTS";
    EXPECT_GT(extents[2], extents[3]) << "no title bar above the window";
  } else {
    EXPECT_TRUE(extents.empty());
  }
  EXPECT_EQ(x11().Size(), std::make_pair(kWidth, kHeight));
}

TEST_P(UnderWindowManager, PictureBoxHasASunkenTwoPixelBorder) {
  const RgbImage image = ReadClientArea(server(), x11());
  // Sunken: the two top rows and two left columns in one shade, the two right columns in a
  // lighter one; the bottom edge lies below the client area. That frames start right inside, at
  // (2, 2), is what every grab of the other tests checks.
  const int dark = Brightness(image, 0, 0);
  const int light = Brightness(image, kWidth - 1, 0);
  EXPECT_LT(dark, light);
  for (int i = 0; i < 2; ++i) {
    for (const int along : {1, 40, 200, 381}) {
      EXPECT_EQ(Brightness(image, i, along), dark) << "left column " << i << ", row " << along;
      EXPECT_EQ(Brightness(image, along, i), dark) << "top row " << i << ", column " << along;
      EXPECT_EQ(Brightness(image, kWidth - 2 + i, along), light)
          << "right column " << kWidth - 2 + i << ", row " << along;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, UnderWindowManager, ::testing::ValuesIn(kManagerCases), CaseName);

// With the user's setting that new windows stay unfocused, the viewer leaves the focus where it
// is, runs all the same, and takes the keys once a click gives it the focus.
class NewWindowsUnfocused : public ::testing::TestWithParam<ManagerCase> {};

TEST_P(NewWindowsUnfocused, TheViewerRunsUnfocusedUntilAClick) {
  XServer server(GetParam().windowManager, Preference::kNewWindowsUnfocused);
  server.ParkPointer();
  OtherWindow other(server.display());
  ActivateWindow(server, other.window());
  Viewer viewer(server, Viewer::Focus::kNotExpected);
  // At the start pace a grab on a busy machine may pass a frame over: forward is any short step.
  int frame = viewer.firstFrame();
  for (const int next : viewer.NextFrames(frame, 3)) {
    EXPECT_TRUE(LiftOf(next) == 0 && FollowsInRun(frame, next, 1))
        << "runs forward: " << frame << " then " << next;
    frame = next;
  }
  EXPECT_EQ(server.WaitForInputFocus(other.window()), other.window())
      << "the viewer took the focus: " << viewer.process().Stderr();

  viewer.MovePointer(256, 192);
  viewer.Click();
  EXPECT_EQ(server.WaitForInputFocus(viewer.window()), viewer.window()) << "a click gave no focus";
  viewer.Keys({"asterisk"});
  const int stopped = viewer.WaitUntilStill(800ms);
  viewer.Keys({"asterisk"});
  EXPECT_EQ(viewer.WaitForChange(stopped), Moved(stopped, 1));
}

// icewm with FocusOnMap 0 is left out: it focuses the viewer all the same, of its own accord (the
// viewer asks for nothing under any window manager).
INSTANTIATE_TEST_SUITE_P(, NewWindowsUnfocused,
                         ::testing::ValuesIn(CasesOf({"openbox", "metacity", "mutter"})), CaseName);

// Qt gives the window a user-time window at its first key or click, and a manager that supports
// one starts watching it as soon as it hears of it. Ended by that very key, the viewer must not
// leave such a manager reaching for a window that is gone: metacity does not survive that.
class EndedByItsFirstKey : public ::testing::TestWithParam<ManagerCase> {};

TEST_P(EndedByItsFirstKey, LeavesTheWindowManagerRunning) {
  XServer server(GetParam().windowManager);
  server.ParkPointer();
  // Unguarded, about one ending in ten lost the race; twenty-five miss it rarely.
  constexpr int kEndings = 25;
  for (int ending = 1; ending <= kEndings; ++ending) {
    Viewer viewer(server);
    viewer.Keys({"Escape"});
    const std::optional<int> status = viewer.WaitForExit(kEndsWithin);
    ASSERT_TRUE(status.has_value()) << "ending " << ending << ": still running";
    ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeWaitStatus(*status);
    std::this_thread::sleep_for(50ms);  // the manager's turn with what the ending left it
    ASSERT_EQ(server.WindowManagerEnding(), "") << "after ending " << ending;
  }
}

// The managers that announce support for a user-time window.
INSTANTIATE_TEST_SUITE_P(, EndedByItsFirstKey,
                         ::testing::ValuesIn(CasesOf({"icewm", "xfwm4", "metacity", "mutter"})),
                         CaseName);

// Where the manager holds the window larger than its size whatever it asks, the frame keeps its
// place and the rest of the window is black; the click area stays the picture box's.
TEST(HeldFullScreen, ShowsTheFrameInPlaceOnBlackAndKeepsThePictureBoxClickArea) {
  XServer server(WindowManager::kKwin, Preference::kViewerForcedFullScreen);
  server.ParkPointer();
  Viewer viewer(server);
  const auto deadline = Clock::now() + kSettleWithin;
  while (viewer.Size() == std::make_pair(kWidth, kHeight) && Clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  std::this_thread::sleep_for(kHoldsFor);  // the viewer's request to leave full screen, refused
  const auto [width, height] = viewer.Size();
  ASSERT_GT(width, kWidth);
  ASSERT_GT(height, kHeight);
  viewer.WaitForChange(viewer.Frame());  // the frame at (2, 2), running

  const RgbImage image = ReadClientArea(server, viewer);
  int lit = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x < kWidth && y < kHeight) continue;
      if (!Black(image, x, y)) ++lit;
    }
  }
  // Inside, the box's sunken border stays as at the fixed size: dark top and left, light right.
  const int left = Brightness(image, 0, 200);
  const int right = Brightness(image, 511, 200);
  EXPECT_EQ(lit, 0) << "pixels outside the fixed client area that are not black";
  EXPECT_NE(left, right);
  EXPECT_NE(right, 0);

  // Outside the box nothing is clicked; on its lower half, black now, a double-click is its own.
  viewer.MovePointer(kWidth + 100, 100);
  viewer.DoubleClick();
  EXPECT_FALSE(viewer.WaitForExit(kEndsWithin)) << "a double-click beside the box ended it";
  viewer.MovePointer(100, kHeight + 100);
  viewer.DoubleClick();
  const std::optional<int> status = viewer.WaitForExit(kEndsWithin);
  ASSERT_TRUE(status.has_value()) << "a double-click on the box's lower half did not end it";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeWaitStatus(*status);
}

}  // namespace
}  // namespace quillmont::harness
