#pragma once

namespace quillmont::harness {

// The viewer the build made, as the harness starts it: one place for every tier to take it from.
const char* ViewerProgram();

}  // namespace quillmont::harness
