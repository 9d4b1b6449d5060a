#pragma once

#include <stdexcept>

namespace quillmont {

// A frame that cannot be shown; the message says why.
class FrameDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillmont
