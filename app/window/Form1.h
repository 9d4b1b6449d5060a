#pragma once

#include <QWidget>
#include <memory>

#include "animation/AnimationState.h"
#include "animation/FormActivate.h"
#include "animation/PaceUnit.h"
#include "app/accessibility/PictureAnnouncer.h"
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
  // What the window's icon is called where icons are listed by name.
  static const QString kIconName;

  // On the running platform.
  Form1();
  // Starts decoding the frames for the screen it will show on.
  explicit Form1(std::unique_ptr<Platform> platform);
  ~Form1() override;

  Picture1& picture1() { return *picture1_; }
  // Tells assistive technology what Picture1 shows.
  PictureAnnouncer& announcer() { return *announcer_; }
  // Image1 .. Image36, holding its frame: waits until it is decoded; throws FrameDecodeError
  // naming an unusable one.
  const ImageHolder& Image(int holder);
  // The picture of Image1 .. Image36, at once: it shows its frame once made ready to show.
  const Picture& PictureOf(int holder) const;
  // Makes `picture` show its frame, decoded for the device pixel ratio Picture1 now shows at: the
  // frames are held anew if that changed (the window went to a screen of another density), and
  // this frame is waited for if it is not decoded yet. Throws FrameDecodeError as Image does.
  void ReadyToShow(const Picture& picture);
  // A picture is on screen: from the first on, the frames behind it are decoded on the other cores.
  void PictureShown() { images_.DecodeRest(); }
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
  // The pointer resting on the picture when start-up set its start values sets the pace as a
  // move would, though start-up overwrote what its arrival set.
  void PointerRestingAfterStartUp();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  AnimationState state_;
  ActivationPhase activation_ = ActivationPhase::kNotStarted;
  PaceUnit pace_;
  std::unique_ptr<Platform> platform_;
  QtWindowService service_{*this};
  // A frame that cannot be decoded ends the program as soon as it is found, from the event loop.
  FrameSet images_{devicePixelRatioF(), [this](const FrameDecodeError& error) {
                     QMetaObject::invokeMethod(
                         this,
                         [this, message = std::string(error.what())] { service_.Fail(message); },
                         Qt::QueuedConnection);
                   }};
  Picture1* picture1_ = nullptr;
  PictureAnnouncer* announcer_ = nullptr;
};

}  // namespace quillmont
