// Who draws the title bar: sway draws it, with the whole caption; weston leaves it to the viewer,
// which then draws its own above the client area and asks for no frame.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Limits.h"
#include "tests/harness/Programs.h"
#include "tests/harness/Viewer.h"
#include "tests/harness/WaylandTest.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Client = Compositor::Client;
using Clock = std::chrono::steady_clock;

constexpr int kClientWidth = kFrameWidth;
constexpr int kClientHeight = kFrameHeight;

using TitleBar = WaylandTestOnEachClient;

TEST_P(TitleBar, SwayDrawsItWithTheWholeCaption) {
  StartViewer(GetParam());
  const nlohmann::json node = viewer().Node();
  EXPECT_EQ(node.value("name", ""), kCaption);
  EXPECT_EQ(node.value("border", ""), "normal");  // a title bar and a border of sway's own
  EXPECT_GT(node["deco_rect"].value("height", 0), 0);
  // No title bar of the viewer's own inside: the window is the client area alone.
  EXPECT_EQ(node["window_rect"].value("width", 0), kClientWidth);
  EXPECT_EQ(node["window_rect"].value("height", 0), kClientHeight);
}

INSTANTIATE_TEST_SUITE_P(, TitleBar, ::testing::ValuesIn(kClients), ClientParamName);

// The window's size as the viewer gave it to the compositor, from the compositor's log:
// "xdg_surface@13.set_window_geometry(0, 0, 512, 409)".
std::optional<std::pair<int, int>> WindowGeometry(const std::string& log) {
  constexpr std::string_view kRequest = ".set_window_geometry(0, 0, ";
  const std::size_t at = log.rfind(kRequest);
  if (at == std::string::npos) return std::nullopt;
  int width = 0;
  int height = 0;
  if (std::sscanf(log.c_str() + at + kRequest.size(), "%d, %d)", &width, &height) != 2) {
    return std::nullopt;
  }
  return std::make_pair(width, height);
}

TEST(TitleBarOnWeston, TheViewerDrawsItsOwnAboveTheClientArea) {
  Compositor weston(Compositor::Kind::kWeston);
  ChildProcess viewer({weston.Install(ViewerProgram())}, weston.Environment(Client::kWayland),
                      weston.sessionUser());
  const auto deadline = Clock::now() + 20s;
  std::optional<std::pair<int, int>> geometry;
  while (!(geometry = WindowGeometry(weston.Log()))) {
    ASSERT_TRUE(viewer.Running()) << "the viewer ended: " << viewer.Stderr();
    ASSERT_LT(Clock::now(), deadline) << "the viewer's window never got a size";
    std::this_thread::sleep_for(20ms);
  }
  // Exactly as wide as the client area: no frame of Qt's own around it, only the bar on top.
  EXPECT_EQ(geometry->first, kClientWidth);
  EXPECT_GT(geometry->second, kClientHeight);
  EXPECT_LT(geometry->second, kClientHeight + 60);

  EXPECT_GE(weston.CommitTimesOver(1000ms).size(), 5u) << "not running";
  EXPECT_TRUE(viewer.Running()) << viewer.Stderr();
  RecordProperty("window_height", geometry->second);
}

}  // namespace
}  // namespace quillmont::harness
