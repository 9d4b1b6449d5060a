#include "animation/FormActivate.h"

#include "animation/FrameLoop.h"

namespace quillmont {

namespace {

constexpr double kStartDelayCount = 1000000;

}  // namespace

void LoadFramesAndStart(AnimationState& state, WindowService& window) {
  state.Frames[0] = window.ImagePicture(1);
  window.ShowPicture(state.Frames[0]);
  for (int holder = 2; holder <= kFrameCount; ++holder) {
    state.Frames[static_cast<std::size_t>(holder - 1)] = window.ImagePicture(holder);
    window.PumpEvents();  // input during loading is handled; what it sets below is overwritten
  }
  state.Command = CommandRun;
  state.DelayCount = kStartDelayCount;
  state.Lift = 0;
  state.LiftStep = 1;
}

void Form_Activate(AnimationState& state, ActivationPhase& phase, WindowService& window,
                   PaceUnit& pace) {
  switch (phase) {
    case ActivationPhase::kRepeating:
      return;
    case ActivationPhase::kRunning:
      phase = ActivationPhase::kRepeating;
      LoadFramesAndStart(state, window);
      phase = ActivationPhase::kRunning;
      return;
    case ActivationPhase::kNotStarted:
      phase = ActivationPhase::kRunning;
      LoadFramesAndStart(state, window);
      RunFrameLoop(state, window, pace);
  }
}

}  // namespace quillmont
