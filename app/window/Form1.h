#pragma once

#include <QWidget>
#include <memory>

#include "animation/AnimationState.h"
#include "animation/FormActivate.h"
#include "animation/PaceUnit.h"
#include "app/framestore/FrameSet.h"
#include "app/framestore/ImageHolder.h"
#include "app/platform/Platform.h"
#include "app/window/Picture1.h"
#include "app/window/QtWindowService.h"

namespace quillmont {

// The main window: a fixed client area of one frame, the picture box, and the 36 image holders.
// It owns the animation state and wires Picture1's events to the handlers and its own activations
// to Form_Activate's signal.
class Form1 : public QWidget {
  Q_OBJECT

 public:
  static const QString kCaption;

  // Decodes the 36 frames and asks the running platform; throws FrameDecodeError naming the first
  // unusable frame.
  Form1();
  // With frames decoded beforehand, so decoding can overlap connecting to the display.
  Form1(std::unique_ptr<FrameSet> frames, std::unique_ptr<Platform> platform);
  ~Form1() override;

  Picture1& picture1() { return *picture1_; }
  const ImageHolder& Image(int holder) const;  // Image1 .. Image36
  const AnimationState& state() const { return state_; }
  WindowService& windowService() { return service_; }
  Platform& platform() { return *platform_; }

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
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  AnimationState state_;
  ActivationPhase activation_ = ActivationPhase::kNotStarted;
  PaceUnit pace_;
  std::unique_ptr<Platform> platform_;
  QtWindowService service_{*this};
  std::unique_ptr<FrameSet> images_;
  Picture1* picture1_ = nullptr;
};

}  // namespace quillmont
