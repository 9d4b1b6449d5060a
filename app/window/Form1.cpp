#include "app/window/Form1.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>

#include "animation/InputHandlers.h"
#include "app/accessibility/AccessibleInterfaces.h"
#include "app/window/ActivationEvents.h"
#include "app/window/FixedSizeKeeper.h"
#include "app/window/TitleBar.h"
#include "frameformat/FlipBook.h"

namespace quillmont {

namespace {

// The client area is one frame.
constexpr int kClientWidth = kFrameWidth;
constexpr int kClientHeight = kFrameHeight;

// The program's own icon, rendered from the model and carried in the program, at the sizes title
// bars, task bars and window switchers draw it from.
QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {48, 128}) icon.addFile(QStringLiteral(":/icons/icon-%1.png").arg(size));
  return icon;
}

}  // namespace

const QString Form1::kCaption =
    QStringLiteral("Quillmont         SpaceBar:NextLift   +-/*mouse     ESC to Quit");
const QString Form1::kIconName = QStringLiteral("Quillmont");

Form1::Form1() : Form1(Platform::OfRunningApplication()) {}

Form1::Form1(std::unique_ptr<Platform> platform) : platform_(std::move(platform)) {
  InstallAccessibleInterfaces();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kCaption);
  setWindowIcon(ProgramIcon());
  // A title bar with the caption alone: no system menu, close, minimize or maximize button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(kClientWidth, kClientHeight);
  new FixedSizeKeeper(*this, *platform_);

  picture1_ = new Picture1(this);
  announcer_ = new PictureAnnouncer(*picture1_, state_, *platform_);
  connect(picture1_, &Picture1::Click, this, [this] {
    Picture1_Click(state_);
    announcer_->PointerModeChanged();
  });
  connect(picture1_, &Picture1::DblClick, this, [this] { Picture1_DblClick(service_); });
  connect(picture1_, &Picture1::KeyPress, this,
          [this](std::int16_t key) { Picture1_KeyPress(state_, service_, key); });
  connect(picture1_, &Picture1::MouseMove, this,
          [this](std::int16_t button, std::int16_t shift, float x, float y) {
            Picture1_MouseMove(state_, service_, button, shift, x, y);
          });
  picture1_->setFocus();

  auto* activations = new ActivationEvents(*this, *platform_);
  connect(activations, &ActivationEvents::FirstShowing, this, [this] {
    // Where nothing else activates windows, no key would ever arrive. Anywhere else the focus is
    // the window manager's to give, by the user's own policy: the window runs unfocused meanwhile.
    if (!platform_->ActivatesWindows()) activateWindow();
    // Started from the event loop rather than inside the handler that noticed it.
    QMetaObject::invokeMethod(this, &Form1::activated, Qt::QueuedConnection);
  });
  connect(activations, &ActivationEvents::ActivatedFromWithin, this, [this] {
    // Qt moves the focus only after the activation returns, and the repeated start-up pumps events
    // before that: the focus must be in place, or no key would arrive meanwhile.
    picture1_->setFocus(Qt::ActiveWindowFocusReason);
    emit activated();
  });

  if (!platform_->DrawsTitleBars()) TitleBar::Install(*this);
  // Last: a title bar of the program's own gives the window new flags, and with them a new native
  // window.
  platform_->NameIcon(*this, kIconName);
}

Form1::~Form1() = default;

const ImageHolder& Form1::Image(int holder) { return images_.Ready(FrameOfHolder(holder)); }

const Picture& Form1::PictureOf(int holder) const {
  return images_.Holder(FrameOfHolder(holder)).picture();
}

void Form1::ReadyToShow(const Picture& picture) {
  const double ratio = picture1_->devicePixelRatioF();
  if (ratio != images_.density().ratio) images_.Redraw(ratio);
  images_.Ready(picture.frame);
}

// Nothing to erase: the window draws nothing of its own. Its paint only blacks out what a window
// manager adds beyond the fixed size, and Picture1 covers the rest. The program ends right after,
// so a repaint would never be seen either.
void Form1::ClearSurface() {}

void Form1::PointerRestingAfterStartUp() {
  // In scrub mode (a click during loading) a move is a step, and the user made none.
  if (state_.MouseMode == 0) picture1_->RepeatPointerPosition();
}

void Form1::Form_Activate() { quillmont::Form_Activate(state_, activation_, service_, pace_); }

void Form1::paintEvent(QPaintEvent* event) {
  // Seen only where a window manager holds the window larger than its fixed size.
  QPainter painter(this);
  for (const QRect& rect : event->region()) painter.fillRect(rect, Qt::black);
}

void Form1::closeEvent(QCloseEvent* event) {
  // The title bar offers no close, but a close request can still come (a task bar, a session
  // ending). The frame loop never returns, so the program ends here rather than spin unseen.
  event->accept();
  service_.End();
}

}  // namespace quillmont
