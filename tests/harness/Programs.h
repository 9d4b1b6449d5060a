#pragma once

namespace quillmont::harness {

// The viewer the build made, as the harness starts it: one place for every tier to take it from.
// QUILLMONT_HARNESS_VIEWER in the environment names another build to start instead.
const char* ViewerProgram();

}  // namespace quillmont::harness
