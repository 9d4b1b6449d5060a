#include "app/window/Picture1.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/window/PictureUnits.h"
#include "frameformat/FlipBook.h"

namespace quillmont {

namespace {

// Laid out as twice the client height; the lower half never shows.
constexpr int kWidth = kFrameWidth;
constexpr int kHeight = 2 * kFrameHeight;
// The part of the box inside the window's fixed client area: what the window shows of it.
constexpr QRect kShown(0, 0, kWidth, kHeight / 2);

std::int16_t ButtonState(Qt::MouseButtons buttons) {
  int state = 0;
  if (buttons & Qt::LeftButton) state |= 1;
  if (buttons & Qt::RightButton) state |= 2;
  if (buttons & Qt::MiddleButton) state |= 4;
  return static_cast<std::int16_t>(state);
}

std::int16_t ShiftState(Qt::KeyboardModifiers modifiers) {
  int state = 0;
  if (modifiers & Qt::ShiftModifier) state |= 1;
  if (modifiers & Qt::ControlModifier) state |= 2;
  if (modifiers & Qt::AltModifier) state |= 4;
  return static_cast<std::int16_t>(state);
}

}  // namespace

Picture1::Picture1(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Picture1"));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(kBorder);
  setGeometry(0, 0, kWidth, kHeight);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setBackgroundRole(QPalette::Button);
  // paintEvent covers every pixel itself, so Qt need not clear the box before each frame.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Picture1::Show(const QImage* image) {
  image_ = image;
  repaint(contentsRect().intersected(kShown));
}

float Picture1::UserX(double widgetX) { return static_cast<float>(quillmont::UserX(widgetX)); }

float Picture1::UserY(double widgetY) { return static_cast<float>(quillmont::UserY(widgetY)); }

void Picture1::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRegion& dirty = event->region();
  const QRect inner = contentsRect().intersected(kShown);
  QRegion uncovered = QRegion(inner).intersected(dirty);
  if (image_ != nullptr) {
    // Held at the window's own device pixel ratio, the frame's pixels lie one to one on the
    // device's; held at another, they are scaled smoothly.
    const QRectF picture =
        QRectF(inner.topLeft(), image_->deviceIndependentSize()).intersected(inner);
    const QRectF source(QPointF(0, 0), picture.size() * image_->devicePixelRatio());
    if (image_->devicePixelRatio() != devicePixelRatioF()) {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.drawImage(picture, *image_, source);
    uncovered -= picture.toAlignedRect();
  }
  for (const QRect& rect : uncovered) painter.fillRect(rect, palette().button());
  // The styled border costs several times the frame's own copy, and a tick repaints only the
  // inner area: draw it only when the paint reaches it.
  if (inner.contains(dirty.boundingRect())) return;
  painter.setClipRect(kShown);
  drawFrame(&painter);
  painter.setClipping(false);
  // Shows only where a window manager holds the window larger than its fixed size: black like the
  // window around it, never the lower half with its bottom border.
  for (const QRect& rect : dirty.subtracted(kShown)) painter.fillRect(rect, Qt::black);
}

void Picture1::keyPressEvent(QKeyEvent* event) {
  // Each character the key yields is one key press; keys that yield none give no event.
  const QString text = event->text();
  for (const QChar c : text) emit KeyPress(static_cast<std::int16_t>(c.unicode()));
  event->accept();
}

void Picture1::mousePressEvent(QMouseEvent* event) {
  clickPending_ = event->button() == Qt::LeftButton;
}

void Picture1::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const bool click = clickPending_ && rect().contains(event->position().toPoint());
  clickPending_ = false;
  if (click) emit Click();
}

void Picture1::mouseDoubleClickEvent(QMouseEvent* event) {
  // The first click of the pair has already been delivered as a click.
  clickPending_ = false;
  if (event->button() == Qt::LeftButton) emit DblClick();
}

void Picture1::RepeatPointerPosition() {
  if (!pointerAt_) return;
  emit MouseMove(ButtonState(QGuiApplication::mouseButtons()),
                 ShiftState(QGuiApplication::keyboardModifiers()), UserX(pointerAt_->x()),
                 UserY(pointerAt_->y()));
}

void Picture1::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  pointerAt_ = rect().contains(at.toPoint()) ? std::optional(at) : std::nullopt;
  const bool arrival = enteredAt_ == at;
  enteredAt_.reset();
  if (arrival) return;  // X11 follows the entry with a move to the same place: counted already
  emit MouseMove(ButtonState(event->buttons()), ShiftState(event->modifiers()), UserX(at.x()),
                 UserY(at.y()));
}

void Picture1::enterEvent(QEnterEvent* event) {
  // The first position inside the picture is a move: on Wayland no move follows the pointer's
  // arrival until it moves again, so a pointer brought in and left still would set no pace.
  const QPointF at = event->position();
  enteredAt_ = at;
  pointerAt_ = at;
  emit MouseMove(ButtonState(event->buttons()), ShiftState(event->modifiers()), UserX(at.x()),
                 UserY(at.y()));
  QFrame::enterEvent(event);
}

void Picture1::leaveEvent(QEvent* event) {
  enteredAt_.reset();
  pointerAt_.reset();
  QFrame::leaveEvent(event);
}

bool Picture1::focusNextPrevChild(bool /*next*/) {
  return false;  // Tab is a key like any other here; there is nothing to move the focus to
}

}  // namespace quillmont
