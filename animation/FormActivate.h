#pragma once

#include "animation/AnimationState.h"
#include "animation/PaceUnit.h"
#include "animation/WindowService.h"

namespace quillmont {

// The main window's own flags for its activation handler.
struct ActivationFlags {
  bool loopRunning = false;  // the first activation has entered start-up and the loop
  bool repeating = false;    // a later activation is repeating start-up right now
};

// Takes the frames, shows the first, sets the start values, then runs the frame loop and never
// returns. A later activation (from inside one of the loop's pump calls) repeats the start-up
// and returns into that pump; an activation during such a repetition is ignored.
void Form_Activate(AnimationState& state, ActivationFlags& flags, WindowService& window,
                   PaceUnit& pace);

// Start-up before the loop: fill Frames from the holders, show Frames(0) before any pump, one
// pump after each of the other 35, then the start values.
void LoadFramesAndStart(AnimationState& state, WindowService& window);

}  // namespace quillmont
