#pragma once

#include <cstdint>

#include "animation/AnimationState.h"
#include "animation/WindowService.h"

namespace quillmont {

// The four handlers of Picture1. They only write fields of the state (the next tick acts on them),
// except ESC and a double-click, which clear the window and end the program at once.
void Picture1_KeyPress(AnimationState& state, WindowService& window, const std::int16_t& KeyAscii);
void Picture1_Click(AnimationState& state);
void Picture1_DblClick(WindowService& window);
void Picture1_MouseMove(AnimationState& state, WindowService& window, const std::int16_t& Button,
                        const std::int16_t& Shift, const float& X, const float& Y);

}  // namespace quillmont
