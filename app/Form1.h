#pragma once

#include <QWidget>
#include <memory>

#include "animation/AnimationState.h"
#include "animation/FormActivate.h"
#include "animation/PaceUnit.h"
#include "app/FrameSet.h"
#include "app/ImageHolder.h"
#include "app/Picture1.h"
#include "app/QtWindowService.h"

namespace quillmont {

// The main window: a fixed client area of one frame, the picture box, and the 36 image holders.
// It owns the animation state and wires Picture1's events to the handlers.
class Form1 : public QWidget {
  Q_OBJECT

 public:
  static const QString kCaption;

  // Decodes the 36 frames; throws FrameDecodeError naming the first unusable one.
  Form1();
  // With frames decoded beforehand, so decoding can overlap connecting to the display.
  explicit Form1(std::unique_ptr<FrameSet> frames);
  ~Form1() override;

  Picture1& picture1() { return *picture1_; }
  const ImageHolder& Image(int holder) const;  // 1..36
  const AnimationState& state() const { return state_; }
  WindowService& windowService() { return service_; }

  // Erases what was drawn on the window itself: nothing, as it draws nothing of its own.
  void ClearSurface();

 signals:
  // Once when the window first shows (its first exposure or first activation, whichever comes
  // first), then each time the application moves activation back to it from another of its own
  // windows. Focus that leaves for another application and comes back is no activation.
  void activated();

 public slots:
  void Form_Activate();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // What the window's next activation means to it.
  enum class Showing {
    kNotYet,           // not on screen yet: its first exposure or activation is its first showing
    kShown,            // on screen: an activation comes from within the application
    kBackFromOutside,  // the application has just turned active in it: no activation of ours
  };

  void ReportFirstShowing();

  AnimationState state_;
  ActivationPhase activation_ = ActivationPhase::kNotStarted;
  PaceUnit pace_;
  QtWindowService service_{*this};
  std::unique_ptr<FrameSet> images_;
  Picture1* picture1_ = nullptr;
  Showing showing_ = Showing::kNotYet;
};

}  // namespace quillmont
