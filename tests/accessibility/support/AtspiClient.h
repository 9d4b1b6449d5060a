#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmont::harness {

// What a screen reader reads of one accessible object.
struct AccessibleFacts {
  std::string role;  // AT-SPI's role name: "frame", "animation", ...
  std::string name;
  std::string description;
};

// What a screen reader finds of the viewer: its window and the picture in it.
struct ViewerFacts {
  AccessibleFacts window;
  AccessibleFacts picture;
  int windowChildren = 0;
};

// A screen reader's view of the desktop, through libatspi, on the accessibility bus that the
// session bus at `sessionAddress` names. libatspi keeps one connection for the process: one client
// at a time.
class AtspiClient {
 public:
  explicit AtspiClient(const std::string& sessionAddress);
  AtspiClient(const AtspiClient&) = delete;
  AtspiClient& operator=(const AtspiClient&) = delete;
  ~AtspiClient();

  // The viewer of process `pid` as it reads now, waiting up to `timeout` for it to join the bus;
  // throws if it does not, saying which applications did. Its picture is kept for the reads below.
  ViewerFacts Viewer(pid_t pid, std::chrono::milliseconds timeout);
  // The kept picture's description as it reads now. The viewer answers in its event pump, once a
  // tick, so a read returns as the tick it describes ends.
  std::string PictureDescription();
  // The picture's description, as read now, for each change announced since the last call.
  std::vector<std::string> DescriptionsHeard();

 private:
  struct Listener;
  std::unique_ptr<Listener> listener_;
  struct Picture;
  std::unique_ptr<Picture> picture_;
};

}  // namespace quillmont::harness
