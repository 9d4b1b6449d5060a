#pragma once

#include "tests/harness/Compositor.h"

namespace quillmont::harness {

// Headless weston (pixman renderer, one output of the screen's size), which unlike sway leaves
// title bars to its clients. It offers a client outside no input and no screenshots: a test sees
// it through its log.
class Weston : public Compositor {
 public:
  Weston();
};

}  // namespace quillmont::harness
