/*
 * Watches the window's state changes and resizes, except those its own requests cause, and puts a
 * fixed-size window back: first out of the maximized or full-screen state, then to its minimum
 * size. Each request is made once until the window is seen at that size again.
 */
#include "app/window/FixedSizeKeeper.h"

#include <QEvent>
#include <QWidget>

#include "app/platform/Platform.h"

namespace quillmont {

namespace {

constexpr Qt::WindowStates kEnlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

FixedSizeKeeper::FixedSizeKeeper(QWidget& window, Platform& platform)
    : QObject(&window), window_(window), platform_(platform) {
  window_.installEventFilter(this);
}

bool FixedSizeKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && !asking_ &&
      (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Resize)) {
    Check();
  }
  return QObject::eventFilter(watched, event);
}

void FixedSizeKeeper::Check() {
  // Qt reports our own request at once, before the window manager has acted on it.
  asking_ = true;
  const Qt::WindowStates state = window_.windowState();
  if (state & kEnlarged) {
    if (!askedState_) {
      askedState_ = true;
      window_.setWindowState(state & ~kEnlarged);
    }
  } else if (window_.size() == window_.minimumSize()) {
    // Seen at its size again: a later enlargement may be asked back once more.
    askedState_ = false;
    askedSize_ = false;
  } else if (!askedSize_ && !(state & Qt::WindowMinimized)) {
    // Skipped while minimized; otherwise asked only once until the size is seen again.
    askedSize_ = true;
    platform_.RequestSize(window_, window_.minimumSize());
  }
  asking_ = false;
}

}  // namespace quillmont
