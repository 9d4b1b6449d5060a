/*
 * Builds the shared Scene on first call and returns that same instance afterwards.
 */
#include "tests/mechanism/Scene.h"

namespace quillmont::mechanismtest {

const Scene& TheScene() {
  static const Scene scene;
  return scene;
}

}  // namespace quillmont::mechanismtest
