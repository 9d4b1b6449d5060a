#include "app/Form1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include "animation/InputHandlers.h"
#include "app/FixedSizeKeeper.h"
#include "app/WindowSystem.h"
#include "frameformat/FlipBook.h"

namespace quillmont {

namespace {

// The client area is one frame.
constexpr int kClientWidth = kFrameWidth;
constexpr int kClientHeight = kFrameHeight;

}  // namespace

const QString Form1::kCaption =
    QStringLiteral("Quillmont         SpaceBar:NextLift   +-/*mouse     ESC to Quit");

Form1::Form1() : Form1(std::make_unique<FrameSet>()) {}

Form1::Form1(std::unique_ptr<FrameSet> frames) : images_(std::move(frames)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kCaption);
  // A title bar with the caption alone: no system menu, close, minimize or maximize button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(kClientWidth, kClientHeight);
  new FixedSizeKeeper(*this);
  // Focus coming back from another application is no activation of ours. Qt announces the
  // application turning active just before, in the same step, the window it came to hears of it:
  // a window not yet shown takes that activation as its first showing.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && showing_ == Showing::kShown &&
                QGuiApplication::focusWindow() == windowHandle()) {
              showing_ = Showing::kBackFromOutside;
            }
          });

  picture1_ = new Picture1(this);
  connect(picture1_, &Picture1::Click, this, [this] { Picture1_Click(state_); });
  connect(picture1_, &Picture1::DblClick, this, [this] { Picture1_DblClick(service_); });
  connect(picture1_, &Picture1::KeyPress, this,
          [this](std::int16_t key) { Picture1_KeyPress(state_, service_, key); });
  connect(picture1_, &Picture1::MouseMove, this,
          [this](std::int16_t button, std::int16_t shift, float x, float y) {
            Picture1_MouseMove(state_, service_, button, shift, x, y);
          });
  picture1_->setFocus();
}

Form1::~Form1() = default;

const ImageHolder& Form1::Image(int holder) const {
  return images_->Holding(FrameOfHolder(holder));
}

// Nothing to erase: the window draws nothing of its own. Its paint only blacks out what a window
// manager adds beyond the fixed size, and Picture1 covers the rest. The program ends right after,
// so a repaint would never be seen either.
void Form1::ClearSurface() {}

void Form1::Form_Activate() { quillmont::Form_Activate(state_, activation_, service_, pace_); }

void Form1::showEvent(QShowEvent* event) {
  // The native window exists from here on; its first exposure is our first activation.
  if (QWindow* window = windowHandle()) window->installEventFilter(this);
  QWidget::showEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  // Without a window manager, or with one that leaves new windows unfocused, the window may not be
  // activated at all; it must still start once it is on screen. Qt takes the window's own map for
  // an exposure, which under a framing window manager comes before the frame's: pictures shown then
  // would be lost, and the window would stay empty until the first tick's pump.
  if (showing_ == Showing::kNotYet && watched == windowHandle() &&
      event->type() == QEvent::Expose && windowHandle()->isExposed() && WindowSystemShows(*this)) {
    ReportFirstShowing();
  }
  return QWidget::eventFilter(watched, event);
}

void Form1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    switch (showing_) {
      case Showing::kNotYet:
        ReportFirstShowing();
        break;
      case Showing::kBackFromOutside:
        showing_ = Showing::kShown;
        break;
      case Showing::kShown:
        // Qt moves the focus only after the activation returns, and the repeated start-up pumps
        // events before that: the focus must be in place, or no key would arrive meanwhile.
        picture1_->setFocus(Qt::ActiveWindowFocusReason);
        emit activated();
        break;
    }
  }
  QWidget::changeEvent(event);
}

void Form1::ReportFirstShowing() {
  showing_ = Showing::kShown;
  // Where nothing else activates windows, no key would ever arrive. Anywhere else the focus is
  // the window manager's to give, by the user's own policy: the window runs unfocused meanwhile.
  if (!WindowSystemActivates(*this)) activateWindow();
  // Started from the event loop rather than inside the handler that noticed it.
  QMetaObject::invokeMethod(this, &Form1::activated, Qt::QueuedConnection);
}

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
