#pragma once

#include "animation/AnimationState.h"
#include "animation/PaceUnit.h"
#include "animation/WindowService.h"

namespace quillmont {

// How far the main window's activation handler has come, which decides what a later activation
// does. The window keeps it for the handler.
enum class ActivationPhase {
  kNotStarted,  // no activation yet: the next one starts up and enters the frame loop
  kRunning,     // the first activation is starting up or in the loop: a later one repeats start-up
  kRepeating,   // a later activation is repeating start-up: another one now is ignored
};

// Takes the frames, shows the first, sets the start values, then runs the frame loop and never
// returns. A later activation (from inside one of the loop's pump calls) repeats the start-up
// and returns into that pump; an activation during such a repetition is ignored.
void Form_Activate(AnimationState& state, ActivationPhase& phase, WindowService& window,
                   PaceUnit& pace);

// Start-up before the loop: fill Frames from the holders, show Frames(0) before any pump, one
// pump after each of the other 35, then the start values.
void LoadFramesAndStart(AnimationState& state, WindowService& window);

}  // namespace quillmont
