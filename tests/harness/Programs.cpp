#include "tests/harness/Programs.h"

namespace quillmont::harness {

const char* ViewerProgram() { return QUILLMONT_HARNESS_VIEWER; }

}  // namespace quillmont::harness
