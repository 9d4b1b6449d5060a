#include "app/window/QtWindowService.h"

#include <unistd.h>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <cstdio>

#include "app/platform/Platform.h"
#include "app/window/Form1.h"
#include "frameformat/FrameDecodeError.h"

// Present only in builds with LeakSanitizer; ending with _exit would otherwise skip its check.
extern "C" void __lsan_do_leak_check()  // NOLINT(bugprone-reserved-identifier): the runtime's name
    __attribute__((weak));

namespace quillmont {

namespace {

[[noreturn]] void Exit(int status) {
  std::fflush(nullptr);
  if (__lsan_do_leak_check != nullptr) __lsan_do_leak_check();
  _exit(status);
}

}  // namespace

// The picture is there at once; its frame may still be decoding, which showing it waits for.
PictureRef QtWindowService::ImagePicture(int holder) { return &form_.PictureOf(holder); }

void QtWindowService::ShowPicture(PictureRef picture, Motion motion) {
  if (picture != nullptr) {
    try {
      form_.ReadyToShow(*picture);
    } catch (const FrameDecodeError& error) {
      Fail(error.what());
    }
  }
  form_.picture1().Show(picture != nullptr ? &picture->image : nullptr);
  if (picture != nullptr) form_.PictureShown();
  if (picture != nullptr) form_.announcer().Shown(picture->frame, motion);
  // The repaint leaves the new picture queued on the display connection. Qt 6.4's Wayland platform
  // sends what is queued only when it hears that the event dispatcher woke (its event thread
  // listens to QAbstractEventDispatcher::awake), so until the pump the compositor would not have
  // this tick's picture; telling it now sends the picture at its tick. The handler only moves what
  // the compositor sent into Qt's own queue: input still reaches the handlers in the pump alone.
  // On X11 nothing listens; the repaint has flushed already. When Qt is upgraded, check that the
  // Wayland tier still sees one commit per tick (ScreenTest) and whether the platform now flushes
  // after a repaint by itself, which would make this unneeded.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    emit dispatcher->awake();
  }
}

// A dead X server is noticed here too: Qt ends the program from inside the pump, status 1.
void QtWindowService::PumpEvents() { QApplication::processEvents(); }

// Posted, so that it reaches the handler inside the next pump, the loop's first after start-up.
void QtWindowService::StartValuesSet() {
  QMetaObject::invokeMethod(&form_, &Form1::PointerRestingAfterStartUp, Qt::QueuedConnection);
}

void QtWindowService::Clear() { form_.ClearSurface(); }

void QtWindowService::End() {
  // At once means from inside this handler: no further event, frame or handler. Leaving through
  // the event loop would let the pending events run first. Only the window manager is given the
  // moment it needs to let go of the window.
  form_.platform().SettleBeforeEnding(form_);
  Exit(0);
}

void QtWindowService::Fail(std::string_view message) {
  std::fprintf(stderr, "quillmont: %.*s\n", static_cast<int>(message.size()), message.data());
  Exit(1);
}

}  // namespace quillmont
