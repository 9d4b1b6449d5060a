#include "app/window/ActivationEvents.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "app/platform/Platform.h"

namespace quillmont {

ActivationEvents::ActivationEvents(QWidget& window, const Platform& platform)
    : QObject(&window), window_(window), platform_(platform) {
  window_.installEventFilter(this);
  // Qt announces the application turning active just before, in the same step, the window it came
  // to hears of it.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && window_.windowHandle() != nullptr &&
                QGuiApplication::focusWindow() == window_.windowHandle()) {
              Feed(WindowEvent::kBackFromOutside);
            }
          });
}

bool ActivationEvents::eventFilter(QObject* watched, QEvent* event) {
  QWindow* native = window_.windowHandle();
  if (watched == &window_) {
    if (event->type() == QEvent::Show && native != nullptr) {
      native->installEventFilter(this);  // the native window exists from here on; again is harmless
    } else if (event->type() == QEvent::ActivationChange) {
      Feed(window_.isActiveWindow() ? WindowEvent::kActivated : WindowEvent::kDeactivated);
    }
  } else if (watched == native && event->type() == QEvent::Expose && native->isExposed() &&
             platform_.Shows(window_)) {
    // Qt takes a window's own map for an exposure, which under a framing window manager comes
    // before the frame's: pictures shown then would be lost.
    Feed(WindowEvent::kExposed);
  }
  return QObject::eventFilter(watched, event);
}

void ActivationEvents::Feed(WindowEvent event) {
  switch (rule_.On(event)) {
    case ActivationCall::kNone:
      break;
    case ActivationCall::kFirstShowing:
      emit FirstShowing();
      break;
    case ActivationCall::kFromWithin:
      emit ActivatedFromWithin();
      break;
  }
}

}  // namespace quillmont
