#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <tuple>

#include "tests/harness/Compositor.h"
#include "tests/harness/Limits.h"
#include "tests/harness/WaylandViewer.h"

namespace quillmont::harness {

// One sway for the suite, a fresh viewer for each test, on the client platform the test names.
class WaylandTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite() { compositor_.reset(); }

 protected:
  void TearDown() override { viewer_.reset(); }

  // Starts the viewer with the pointer parked off its window, so no move reaches it, or left where
  // it is.
  enum class PointerAtStart { kParked, kLeftWhereItIs };
  void StartViewer(Compositor::Client client, PointerAtStart pointer = PointerAtStart::kParked);
  void StopViewer() { viewer_.reset(); }
  WaylandViewer& viewer() { return *viewer_; }
  Compositor& compositor() { return *compositor_; }

  // The viewer's tick now (see ViewerOnScreen::MeasureTick), kept in tick_.
  Duration MeasureTick(int settle = 1) { return tick_ = viewer().MeasureTick(settle); }
  // Long enough without a change to be sure the animation stands still: a few ticks, and a few
  // screenshots.
  Duration StillFor() const;
  // Stops the animation with "*" and returns the frame it stands on.
  int StopAnimation();
  // The median time between the viewer's commits over `over`, as the compositor received them:
  // its tick, however slow the screenshots are.
  double MedianCommitGapMs(Duration over);

 private:
  static std::unique_ptr<Compositor> compositor_;
  std::optional<WaylandViewer> viewer_;

 protected:
  Duration tick_{100};
};

const char* ClientName(Compositor::Client client);

// A suite whose tests run natively and under Xwayland.
class WaylandTestOnEachClient : public WaylandTest,
                                public ::testing::WithParamInterface<Compositor::Client> {};
inline constexpr Compositor::Client kClients[] = {Compositor::Client::kWayland,
                                                  Compositor::Client::kX11};
inline std::string ClientParamName(const ::testing::TestParamInfo<Compositor::Client>& info) {
  return ClientName(info.param);
}

// A suite whose cases run natively and under Xwayland: the parameter is (client, case).
template <typename Case>
class WaylandTestWithParam
    : public WaylandTest,
      public ::testing::WithParamInterface<std::tuple<Compositor::Client, Case>> {
 protected:
  Compositor::Client client() const { return std::get<0>(this->GetParam()); }
  const Case& param() const { return std::get<1>(this->GetParam()); }
};

// "Wayland_Name" and "Xwayland_Name" for the cases' names.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Compositor::Client, Case>>& info) {
  return std::string(ClientName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

}  // namespace quillmont::harness
