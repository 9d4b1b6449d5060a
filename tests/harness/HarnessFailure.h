#pragma once

#include <stdexcept>

namespace quillmont::harness {

// Thrown by the helpers when the viewer or the display does not do what a test needs. GoogleTest
// reports it as a failure of the calling test, and the fixtures' destructors still stop every
// process that the test started.
class HarnessFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillmont::harness
