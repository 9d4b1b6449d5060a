/*
 * Holds Qt's non-fatal messages in a process-wide list from construction until Release, and turns
 * a fatal one into a single line about the display and exit status 1.
 */
#include "app/StartupMessages.h"

#include <unistd.h>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace quillmont {

namespace {

struct HeldMessage {
  QtMsgType type;
  QString text;
};

// A function-local static, so the list exists before the handler first runs.
std::vector<HeldMessage>& Held() {
  static std::vector<HeldMessage> held;
  return held;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
  if (type != QtFatalMsg) {
    Held().push_back({type, text});
    return;
  }
  // _exit ends the process here, before Qt can abort or print more; an unset or empty DISPLAY gets
  // its own wording.
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::fputs("quillmont: cannot open the window: no display (DISPLAY is not set)\n", stderr);
  } else {
    std::fprintf(stderr, "quillmont: cannot open the window on display \"%s\"\n", display);
  }
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

StartupMessages::StartupMessages() : previous_(qInstallMessageHandler(HoldMessage)) {}

StartupMessages::~StartupMessages() { Release(); }

void StartupMessages::Release() {
  // Runs once: the destructor calls it again after an explicit call.
  if (released_) return;
  released_ = true;
  // The previous handler goes back first, so the replayed messages reach it instead of
  // HoldMessage, which would hold them again.
  qInstallMessageHandler(previous_);
  for (const HeldMessage& message : Held()) {
    qt_message_output(message.type, QMessageLogContext(), message.text);
  }
  Held().clear();
}

}  // namespace quillmont
