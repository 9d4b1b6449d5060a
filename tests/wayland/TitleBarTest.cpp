// Who draws the title bar: sway draws it; weston leaves it to the viewer, which then draws its own
// above the client area and asks for no frame. (The caption in it is the shared suite's.)
#include <gtest/gtest.h>

#include <chrono>

#include "tests/harness/DesktopTest.h"
#include "tests/harness/Limits.h"
#include "tests/harness/WaylandViewer.h"
#include "tests/harness/WestonViewer.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;

constexpr int kClientWidth = kFrameWidth;
constexpr int kClientHeight = kFrameHeight;

using TitleBar = DesktopTest;

TEST_P(TitleBar, SwayDrawsIt) {
  const nlohmann::json node = viewerAs<WaylandViewer>().Node();
  EXPECT_EQ(node.value("border", ""), "normal");  // a title bar and a border of sway's own
  EXPECT_GT(node["deco_rect"].value("height", 0), 0);
  // No title bar of the viewer's own inside: the window is the client area alone.
  EXPECT_EQ(node["window_rect"].value("width", 0), kClientWidth);
  EXPECT_EQ(node["window_rect"].value("height", 0), kClientHeight);
}

INSTANTIATE_TEST_SUITE_P(, TitleBar,
                         ::testing::ValuesIn(RowsNamed(kDesktops, {"sway", "xwayland"})), RowName);

using TitleBarOnWeston = DesktopTest;

// Weston is seen through its log: the window's geometry as the viewer set it, and its commits.
TEST_P(TitleBarOnWeston, TheViewerDrawsItsOwnAboveTheClientArea) {
  WestonViewer& viewer = viewerAs<WestonViewer>();
  const auto [width, height] = viewer.WindowGeometry();
  // Exactly as wide as the client area: no frame of Qt's own around it, only the bar on top.
  EXPECT_EQ(width, kClientWidth);
  EXPECT_GT(height, kClientHeight);
  EXPECT_LT(height, kClientHeight + 60);

  EXPECT_GE(viewer.compositor().CommitTimesOver(1000ms).size(), 5u) << "not running";
  EXPECT_TRUE(viewer.process().Running()) << viewer.process().Stderr();
  RecordProperty("window_height", height);
}

INSTANTIATE_TEST_SUITE_P(, TitleBarOnWeston, ::testing::ValuesIn(RowsNamed(kDesktops, {"weston"})),
                         RowName);

}  // namespace
}  // namespace quillmont::harness
