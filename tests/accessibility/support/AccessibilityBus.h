#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/ScratchDirectory.h"

namespace quillmont::harness {

// A desktop's accessibility bus of the test's own: a private session bus, and on it the AT-SPI
// bus launcher, which starts the accessibility bus (the registry is started on it when first
// asked for). Everything runs in a scratch home, so nothing of the machine's own desktop is
// reached, and ends with this object. Run as root, the test runs the buses as an unprivileged
// user, whom the viewer of any display session reaches, and root too.
class AccessibilityBus {
 public:
  AccessibilityBus();
  AccessibilityBus(const AccessibilityBus&) = delete;
  AccessibilityBus& operator=(const AccessibilityBus&) = delete;
  ~AccessibilityBus();

  // The session bus, where a client asks for the accessibility bus.
  const std::string& sessionAddress() const { return sessionAddress_; }
  // What the viewer needs to be reached through this bus: the session bus, and Qt's bridge on
  // without waiting for a screen reader to say it runs.
  std::vector<std::string> ViewerVariables() const;

 private:
  ScratchDirectory home_;
  std::string sessionAddress_;
  std::unique_ptr<ChildProcess> session_;
  std::unique_ptr<ChildProcess> launcher_;
};

}  // namespace quillmont::harness
