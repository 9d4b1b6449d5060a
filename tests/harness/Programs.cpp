#include "tests/harness/Programs.h"

#include <cstdlib>

namespace quillmont::harness {

const char* ViewerProgram() {
  // Another build of the viewer (an older one, to see a case fail on it) runs in its place.
  if (const char* other = std::getenv("QUILLMONT_HARNESS_VIEWER"); other != nullptr && *other)
    return other;
  return QUILLMONT_HARNESS_VIEWER;
}

}  // namespace quillmont::harness
