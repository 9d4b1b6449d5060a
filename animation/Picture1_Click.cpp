#include "animation/InputHandlers.h"

namespace quillmont {

void Picture1_Click(AnimationState& s) {
  // Entering scrub mode remembers the run state; leaving it puts that state back, discarding
  // whatever keys or scrubbing did meanwhile.
  if (s.MouseMode == 0) {
    s.SavedCommand = s.Command;
    s.SavedForward = s.ForwardFlag;
    s.SavedReverse = s.ReverseFlag;
  }
  s.MouseMode = static_cast<std::int16_t>((s.MouseMode + 1) % 2);
  if (s.MouseMode == 0) {
    s.Command = s.SavedCommand;
    s.ForwardFlag = s.SavedForward;
    s.ReverseFlag = s.SavedReverse;
  }
}

}  // namespace quillmont
