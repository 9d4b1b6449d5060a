/*
 * Between construction and Release, every Qt message is held and stderr is redirected into an
 * anonymous memory file, all kept in one process-wide Held. A fatal message prints StartFailure's
 * line to the real stderr and ends the process at once. Release restores stderr and the previous
 * handler. It then prints either the fallback line with the remaining messages, or the captured
 * output verbatim followed by all messages. It acts only once, and the destructor calls it too.
 */
#include "app/startup/StartupMessages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup/PlatformFallback.h"
#include "app/startup/StartFailure.h"

namespace quillmont {

namespace {

// What is held while Qt connects: its messages, and stderr redirected into memory.
struct Held {
  StartFailure failure;
  // Both descriptors stay -1 when no redirection is in place.
  int stderrCopy = -1;  // the real stderr, while fd 2 points at `captured`
  int captured = -1;
};

Held& Holding() {
  // A function-local static, so the free-function message handler can reach the state.
  static Held held;
  return held;
}

QString EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? QString() : QString::fromLocal8Bit(value);
}

std::string CapturedOutput() {
  const Held& held = Holding();
  std::string text;
  char buffer[4096];
  // pread from offset 0 reads the whole capture without moving the file offset that writes to fd 2
  // share.
  for (off_t offset = 0;;) {
    const ssize_t got = pread(held.captured, buffer, sizeof buffer, offset);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    offset += got;
  }
  return text;
}

// Points fd 2 back at the real stderr; returns what was written meanwhile.
std::string RestoreStderr() {
  Held& held = Holding();
  if (held.stderrCopy < 0) return {};
  // The stdio buffer is flushed first so that pending stderr text lands in the capture before it
  // is read.
  std::fflush(stderr);
  std::string text = CapturedOutput();
  dup2(held.stderrCopy, STDERR_FILENO);
  close(held.stderrCopy);
  close(held.captured);
  held.stderrCopy = -1;
  held.captured = -1;
  return text;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  StartFailure& failure = Holding().failure;
  // Non-fatal messages are only stored, and a null category is stored as an empty one.
  if (type != QtFatalMsg) {
    failure.messages.push_back(
        {type, QString::fromLatin1(context.category != nullptr ? context.category : ""), text});
    return;
  }
  failure.fatal = text;
  // stderr is restored before anything is printed, so the line reaches the real stderr.
  failure.otherOutput = QString::fromLocal8Bit(RestoreStderr());
  failure.display = EnvironmentValue("DISPLAY");
  failure.waylandDisplay = EnvironmentValue("WAYLAND_DISPLAY");
  failure.platformAsked = EnvironmentValue("QT_QPA_PLATFORM");
  std::fprintf(stderr, "quillmont: %s\n", failure.Line().toLocal8Bit().constData());
  std::fflush(stderr);
  // _exit ends the process with status 1, without returning to Qt or running exit handlers.
  _exit(1);
}

}  // namespace

// The handler is installed in the initializer, before stderr is redirected.
StartupMessages::StartupMessages() : previous_(qInstallMessageHandler(HoldMessage)) {
  Held& held = Holding();
  // Earlier buffered output is flushed so it reaches the real stderr before fd 2 is swapped.
  std::fflush(stderr);
  held.captured = memfd_create("startup-stderr", MFD_CLOEXEC);
  // When memfd_create failed, the copy is not even made. The close-on-exec copy stays out of child
  // processes.
  held.stderrCopy = held.captured < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (held.stderrCopy < 0 || dup2(held.captured, STDERR_FILENO) < 0) {
    // Without the redirection only Qt's own messages are held.
    if (held.stderrCopy >= 0) close(held.stderrCopy);
    if (held.captured >= 0) close(held.captured);
    held.stderrCopy = -1;
    held.captured = -1;
  }
}

StartupMessages::~StartupMessages() { Release(); }

void StartupMessages::Release(const QString& runningOn) {
  // Later calls, including the destructor's after an explicit call, do nothing.
  if (released_) return;
  released_ = true;
  const std::string other = RestoreStderr();
  qInstallMessageHandler(previous_);
  PlatformFallback fallback{std::move(Holding().failure.messages), QString::fromLocal8Bit(other),
                            runningOn};
  // The moved-from vector is cleared, so the held state is left empty.
  Holding().failure.messages.clear();
  std::vector<StartFailure::Message> remaining = fallback.messages;
  // The fallback line is printed only when a platform was given up and the one that took over is
  // named. Otherwise the captured stderr is written back unchanged.
  if (const QString line = fallback.Line(); !line.isEmpty() && !runningOn.isEmpty()) {
    std::fprintf(stderr, "quillmont: %s\n", line.toLocal8Bit().constData());
    remaining = fallback.Remaining();
  } else {
    std::fwrite(other.data(), 1, other.size(), stderr);
  }
  for (const StartFailure::Message& message : remaining) {
    // Messages are replayed to the restored handler with an empty context, so their categories are
    // not passed on.
    qt_message_output(message.type, QMessageLogContext(), message.text);
  }
}

}  // namespace quillmont
