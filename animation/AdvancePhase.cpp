#include "animation/AdvancePhase.h"

namespace quillmont {

namespace {

// Truncating remainder, as the rules are written; no dividend here is ever negative because a
// step back is written as adding 11, never as subtracting 1.
std::int16_t Mod12(int value) { return static_cast<std::int16_t>(value % kCamPositions); }

}  // namespace

void AdvancePhase(AnimationState& s) {
  // Each rule sees the record as the rules before it left it; a direction command thus moves
  // two positions on its tick, once by its own rule and once by the run rule below.
  if (s.Command == CommandReverse) {
    s.Phase = Mod12(s.Phase + 11);
    s.ForwardFlag = 0;
    s.ReverseFlag = 1;
    s.Command = CommandRun;
  }
  if (s.Command == CommandForward) {
    s.Phase = Mod12(s.Phase + 1);
    s.ReverseFlag = 0;
    s.ForwardFlag = 1;
    s.Command = CommandRun;
  }
  // A step during a directed run cancels the run's own move: it stops on the frame just shown.
  if (s.Command == CommandStepBack) {
    s.Phase = Mod12(s.Phase + 11 + s.ReverseFlag + s.ForwardFlag);
    s.ForwardFlag = 0;
    s.ReverseFlag = 0;
    s.Command = CommandStop;
  }
  if (s.Command == CommandStepForward) {
    s.Phase = Mod12(s.Phase + 1 - s.ReverseFlag - s.ForwardFlag);
    s.ForwardFlag = 0;
    s.ReverseFlag = 0;
    s.Command = CommandStop;
  }
  if (s.Command != CommandStop && s.ReverseFlag == 0) s.Phase = Mod12(s.Phase + s.Command);
  if (s.ReverseFlag == 1) s.Phase = Mod12(s.Phase + 11);
}

std::int32_t FrameIndex(const AnimationState& s) {
  return kCamPositions * static_cast<std::int32_t>(s.Lift) + s.Phase;
}

}  // namespace quillmont
