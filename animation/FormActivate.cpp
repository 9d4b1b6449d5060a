/*
 * Starts the animation on the first activation and repeats its start-up on later ones, with the
 * phase the window keeps telling the cases apart. The first call never returns, because it enters
 * the frame loop, whose pumps can call this again.
 */
#include "animation/FormActivate.h"

#include "animation/FrameLoop.h"
#include "animation/Pace.h"

namespace quillmont {

void LoadFramesAndStart(AnimationState& state, WindowService& window) {
  state.Frames[0] = window.ImagePicture(1);
  window.ShowPicture(state.Frames[0], Motion::kStopped);  // it stands while the frames are taken
  for (int holder = 2; holder <= kFrameCount; ++holder) {
    state.Frames[static_cast<std::size_t>(FrameOfHolder(holder))] = window.ImagePicture(holder);
    window.PumpEvents();  // input during loading is handled; what it sets below is overwritten
  }
  state.Command = CommandRun;
  state.DelayCount = kStartDelayCount;
  state.Lift = 0;
  state.LiftStep = 1;
  window.StartValuesSet();
}

void Form_Activate(AnimationState& state, ActivationPhase& phase, WindowService& window,
                   PaceUnit& pace) {
  switch (phase) {
    case ActivationPhase::kRepeating:
      return;
    case ActivationPhase::kRunning:
      // Set before the start-up's own pumps, so an activation arriving during them finds
      // kRepeating and returns at once.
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
