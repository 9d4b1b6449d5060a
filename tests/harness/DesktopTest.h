#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <tuple>

#include "frameformat/FlipBook.h"
#include "tests/harness/Desktop.h"
#include "tests/harness/Desktops.h"
#include "tests/harness/Limits.h"
#include "tests/harness/ViewerOnScreen.h"

namespace quillmont::harness {

// The fixture of every case that drives the real viewer: a fresh desktop of the row the case runs
// on, and a fresh viewer on it, started with the pointer parked off its window.
template <typename Param>
class DesktopTestOf : public ::testing::TestWithParam<Param> {
 protected:
  virtual const DesktopRow& row() const = 0;

  void SetUp() override {
    desktop_ = Desktop::Start(row());
    RestartViewer();
  }
  void TearDown() override {
    viewer_.reset();
    desktop_.reset();
  }

  Desktop& desktop() { return *desktop_; }
  ViewerOnScreen& viewer() { return *viewer_; }
  // The viewer as the display server's own type, for what only that display has.
  template <typename Kind>
  Kind& viewerAs() {
    return dynamic_cast<Kind&>(*viewer_);
  }

  // Stops the viewer and starts a fresh one on the same desktop, with the pointer parked off its
  // window, or left where it is.
  enum class PointerAtStart { kParked, kLeftWhereItIs };
  void RestartViewer(PointerAtStart pointer = PointerAtStart::kParked,
                     const std::vector<std::string>& variables = {}) {
    viewer_.reset();
    if (pointer == PointerAtStart::kParked) desktop_->ParkPointer();
    viewer_ = desktop_->StartViewer(variables);
  }
  void StopViewer() { viewer_.reset(); }
  // Stops the viewer and the desktop and starts a fresh desktop of the same row, with no viewer.
  void RestartDesktop() {
    viewer_.reset();
    desktop_.reset();
    desktop_ = Desktop::Start(row());
  }

  // The viewer's tick now (see ViewerOnScreen::MeasureTick), kept in tick_.
  Duration MeasureTick(int settle = 1) { return tick_ = viewer().MeasureTick(settle); }
  Duration MeasureTick(int settle, Duration patience) {
    return tick_ = viewer().MeasureTick(settle, patience);
  }
  // The viewer's tick now, from the display server's own record of the pictures it received over
  // `over` where it keeps one (a screenshot there takes about a tick), else timed on the screen.
  Duration RecordedOrMeasuredTick(Duration over) {
    if (const std::optional<Duration> recorded = viewer().RecordedTick(over)) return *recorded;
    return MeasureTick(2);
  }
  // The pace of a case that judges a running animation frame by frame: where a read takes about a
  // tick, the slow one, so that several reads see each frame.
  double RunPace() const { return row().readsEveryFrame ? kRunPace : kSlowPace; }
  // Long enough without a change to be sure the animation stands still at the last tick timed.
  Duration StillFor() const { return viewer_->StillFor(tick_); }
  // Stops the animation with "*" and returns the frame it stands on.
  int StopAnimation() {
    MeasureTick();
    viewer().Keys({"asterisk"});
    return viewer().WaitUntilStill(StillFor());
  }
  // The first frame of lift setting `lift` to appear (the one on screen if it is one already), or
  // nullopt if none appears within `within`.
  std::optional<int> WaitForLift(int lift, Duration within);

  Duration tick_{100};

 private:
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<ViewerOnScreen> viewer_;
};

// A case over the desktops alone.
class DesktopTest : public DesktopTestOf<DesktopRow> {
 protected:
  const DesktopRow& row() const override { return GetParam(); }
};

// A table of cases over the desktops: the parameter is (desktop, case).
template <typename Case>
class DesktopTestWithCases : public DesktopTestOf<std::tuple<DesktopRow, Case>> {
 protected:
  const DesktopRow& row() const override { return std::get<0>(this->GetParam()); }
  const Case& param() const { return std::get<1>(this->GetParam()); }
};

// "openbox_Name" for a case of a table.
template <typename Case>
std::string RowAndCaseName(const ::testing::TestParamInfo<std::tuple<DesktopRow, Case>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

template <typename Param>
std::optional<int> DesktopTestOf<Param>::WaitForLift(int lift, Duration within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  int frame = viewer().Frame();
  while (LiftOf(frame) != lift) {
    const auto left =
        std::chrono::duration_cast<Duration>(deadline - std::chrono::steady_clock::now());
    if (left <= Duration::zero()) return std::nullopt;
    const std::optional<int> next = viewer().ChangeWithin(frame, left);
    if (!next) return std::nullopt;
    frame = *next;
  }
  return frame;
}

}  // namespace quillmont::harness
