#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/harness/Viewer.h"
#include "tests/harness/XServer.h"

namespace quillmont::harness {

// One X server for the suite, a fresh viewer for each test.
class ViewerTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { StartServer(WindowManager::kOpenbox); }
  static void TearDownTestSuite() { StopServer(); }

 protected:
  static void StartServer(WindowManager windowManager,
                          Preference preference = Preference::kDefaults);
  static void StopServer() { server_.reset(); }

  void SetUp() override;
  void TearDown() override { viewer_.reset(); }

  Viewer& viewer() { return *viewer_; }
  // Stops the viewer and starts a fresh one on the same server, with the pointer parked off its
  // window, or left where it is.
  enum class PointerAtStart { kParked, kLeftWhereItIs };
  void RestartViewer(PointerAtStart pointer = PointerAtStart::kParked);
  XServer& server() { return *server_; }

  // The viewer's tick now (see ViewerOnScreen::MeasureTick), kept in tick_.
  Duration MeasureTick(int settle = 1, Duration patience = Viewer::kChangeTimeout) {
    return tick_ = viewer().MeasureTick(settle, patience);
  }
  // Long enough without a change to be sure the animation stands still: a few ticks.
  static Duration StillFor(Duration tick);
  // Stops the animation with "*" and returns the frame it stands on.
  int StopAnimation();
  // The first frame of lift setting `lift` to appear (the one on screen if it is one already), or
  // nullopt if none appears within `within`.
  std::optional<int> WaitForLift(int lift, Duration within);

 private:
  static std::unique_ptr<XServer> server_;
  std::optional<Viewer> viewer_;

 protected:
  Duration tick_{100};
};

template <typename Param>
class ViewerTestWithParam : public ViewerTest, public ::testing::WithParamInterface<Param> {};

}  // namespace quillmont::harness
