#pragma once

#include <xcb/xcb.h>

#include "app/platform/Platform.h"

namespace quillmont {

// X11, on Qt's own connection, with or without a window manager. Qt tells no program whether a
// window manager runs, nor asks one for a size without taking it for granted; the connection does
// both.
class X11Platform final : public Platform {
 public:
  // Looks once for a window manager on the connection's screen.
  explicit X11Platform(xcb_connection_t* connection);

  QString Name() const override { return QStringLiteral("X11"); }
  // A window manager activates windows; without one nothing does.
  bool ActivatesWindows() const override { return windowManager_; }
  bool DrawsTitleBars() const override { return true; }
  // A window manager that frames windows maps the frame only after the window itself, and until
  // then nothing drawn in the window shows: on screen means viewable, the window and every window
  // it sits in mapped.
  bool Shows(const QWidget& window) const override;
  // The request goes to the window manager, and Qt hears of the size only once it is granted, so
  // a refusal leaves Qt's geometry true to the screen.
  void RequestSize(QWidget& window, QSize size) override;
  // Qt gives the window a user-time window at the first key or click, and a window manager that
  // supports one starts watching it when it hears of it, without guarding against the window being
  // gone by then (one that does so ends on the error). So this waits, briefly, until the manager
  // watches it, and then withdraws it from the window, as Qt's own teardown does.
  void SettleBeforeEnding(const QWidget& window) override;
  // Qt 6.4 keeps the icon text to itself on X11; task bars read it from WM_ICON_NAME and
  // _NET_WM_ICON_NAME, which this sets on the window.
  void NameIcon(QWidget& window, const QString& name) override;

 private:
  xcb_connection_t* connection_;
  bool windowManager_;
};

}  // namespace quillmont
