#pragma once

#include <QObject>

#include "animation/WindowActivation.h"

class QWidget;

namespace quillmont {

class Platform;

// Feeds the main window's activation rule (WindowActivation) from Qt: the exposures of its native
// window that the platform confirms on screen, its activation changes, and the application's
// return from outside. Says what the rule calls for as two signals.
class ActivationEvents final : public QObject {
  Q_OBJECT

 public:
  ActivationEvents(QWidget& window, const Platform& platform);

 signals:
  void FirstShowing();
  void ActivatedFromWithin();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Feed(WindowEvent event);

  QWidget& window_;
  const Platform& platform_;
  WindowActivation rule_;
};

}  // namespace quillmont
