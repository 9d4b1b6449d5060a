#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace quillmont {

class Platform;

// Puts a fixed-size window back to its size when a window manager maximizes it, makes it full
// screen or resizes it against its size hints: first out of the enlarged state, then back to the
// size. Each is asked once until the window is seen at its size again, so a manager that insists
// is never fought in a loop; the window then stays as the manager keeps it.
class FixedSizeKeeper final : public QObject {
 public:
  // Watches `window`, whose fixed size is its minimum size, and asks for it back the platform's
  // way.
  FixedSizeKeeper(QWidget& window, Platform& platform);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Check();

  QWidget& window_;
  Platform& platform_;
  bool askedState_ = false;
  bool askedSize_ = false;
  bool asking_ = false;
};

}  // namespace quillmont
