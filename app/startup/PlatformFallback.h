#pragma once

#include <QString>
#include <vector>

#include "app/startup/StartFailure.h"

namespace quillmont {

// What Qt said while it gave up a platform (Wayland, with no compositor to reach) before another
// took over: several lines of Qt's that read like a failure, though the program runs. They are told
// in one line of the program's own instead.
struct PlatformFallback {
  std::vector<StartFailure::Message> messages;  // Qt's, in order, while it connected
  QString otherOutput;                          // what libraries below Qt wrote to stderr meanwhile
  QString runningOn;                            // the platform that took over, by Platform::Name

  // "Wayland unavailable (REASON); running on X11", the reason being Qt's and the libraries' on
  // one line; empty when no platform was given up.
  QString Line() const;
  // The messages that are not part of a platform given up: said as usual.
  std::vector<StartFailure::Message> Remaining() const;
};

}  // namespace quillmont
