#pragma once

#include <QFrame>
#include <QImage>
#include <cstdint>
#include <optional>

#include "app/window/PictureUnits.h"

namespace quillmont {

// The picture box: shows one frame unscaled from its inner top-left corner, holds the keyboard
// focus, and turns Qt's input into its four events, with positions in its own user units.
class Picture1 : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kBorder = kPictureBorder;

  explicit Picture1(QWidget* parent);

  // Draws `image` in place of the previous picture, right away.
  void Show(const QImage* image);
  const QImage* shownImage() const { return image_; }

  // A widget position in user units: 128/127 per pixel across, 96/191 down, from the inner corner.
  static float UserX(double widgetX);
  static float UserY(double widgetY);

  // Gives the pointer's position again as a move, if it rests on the picture.
  void RepeatPointerPosition();

 signals:
  void Click();
  void DblClick();
  void KeyPress(std::int16_t KeyAscii);
  void MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  const QImage* image_ = nullptr;
  bool clickPending_ = false;
  // Where the pointer came in, until it first moves: the arrival already counted as a move.
  std::optional<QPointF> enteredAt_;
  // Where the pointer is while it is on the picture, as its last entry or move put it.
  std::optional<QPointF> pointerAt_;
};

}  // namespace quillmont
