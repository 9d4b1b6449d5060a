#include "animation/InputHandlers.h"

namespace quillmont {

namespace {

constexpr std::int16_t kEscape = 27;

// Space walks the lift back and forth: 0, 1, 2, 1, 0, ...
void NextLift(AnimationState& s) {
  s.Lift = static_cast<std::int16_t>(s.Lift + s.LiftStep);
  if (s.Lift > 1) s.LiftStep = -1;
  if (s.Lift < 1) s.LiftStep = 1;
}

}  // namespace

void Picture1_KeyPress(AnimationState& s, WindowService& window, const std::int16_t& KeyAscii) {
  if (KeyAscii == kEscape) {
    window.Clear();
    window.End();
  }
  // Commands are not queued: each key overwrites Command, so the last one before a tick acts.
  if (KeyAscii == '-') s.Command = CommandReverse;
  if (KeyAscii == '+') s.Command = CommandForward;
  if (KeyAscii == '/') s.Command = CommandStepBack;
  if (KeyAscii == '*') s.Command = CommandStepForward;
  if (KeyAscii == ' ') NextLift(s);
}

}  // namespace quillmont
