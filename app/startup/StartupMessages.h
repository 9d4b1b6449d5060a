#pragma once

#include <QtGlobal>

namespace quillmont {

// While Qt connects to the display it may print several lines, and the libraries below it may
// write to stderr directly, before Qt aborts. This holds both back during that time and turns a
// fatal message into a single line naming each platform tried and why it failed, with exit
// status 1; once the connection stands, what was held is printed as usual.
class StartupMessages {
 public:
  StartupMessages();
  ~StartupMessages();
  StartupMessages(const StartupMessages&) = delete;
  StartupMessages& operator=(const StartupMessages&) = delete;

  // The connection stands: print what was held and restore Qt's own handler and stderr.
  void Release();

 private:
  QtMessageHandler previous_ = nullptr;
  bool released_ = false;
};

}  // namespace quillmont
