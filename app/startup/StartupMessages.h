#pragma once

#include <QString>
#include <QtGlobal>

namespace quillmont {

// While Qt connects to the display it may print several lines, and the libraries below it may
// write to stderr directly, before Qt aborts. This holds both back during that time and turns a
// fatal message into a single line naming each platform tried and why it failed, with exit
// status 1; once the connection stands, what was held is printed as usual, except that a platform
// given up on the way is told in one line of the program's own.
class StartupMessages {
 public:
  StartupMessages();
  ~StartupMessages();
  StartupMessages(const StartupMessages&) = delete;
  StartupMessages& operator=(const StartupMessages&) = delete;

  // The connection stands, on the platform named `runningOn` (Platform::Name; empty where it is
  // not known): print what was held and restore Qt's own handler and stderr.
  void Release(const QString& runningOn = {});

 private:
  QtMessageHandler previous_ = nullptr;
  bool released_ = false;
};

}  // namespace quillmont
