#pragma once

#include <QtGlobal>

namespace quillmont {

// While Qt connects to the display it may print several lines and then abort. This holds Qt's
// messages back during that time and turns a fatal one into a single clear line and exit status 1;
// the held messages are printed as usual once the connection stands.
class StartupMessages {
 public:
  StartupMessages();
  ~StartupMessages();
  StartupMessages(const StartupMessages&) = delete;
  StartupMessages& operator=(const StartupMessages&) = delete;

  // The connection stands: print what was held and restore Qt's own handler.
  void Release();

 private:
  QtMessageHandler previous_ = nullptr;
  bool released_ = false;
};

}  // namespace quillmont
