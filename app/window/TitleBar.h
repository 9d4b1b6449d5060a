#pragma once

#include <QWidget>

namespace quillmont {

// The title bar the program draws itself where the window system leaves it to the program: the
// caption, whole, in a font that fits it, and nothing else (no minimize, maximize or close).
// Dragging it moves the window.
class TitleBar : public QWidget {
  Q_OBJECT

 public:
  // Puts a title bar above everything the fixed-size `window` holds and makes the window that much
  // taller; the window system is then told to draw no frame of its own. Call before showing it.
  static TitleBar* Install(QWidget& window);

  explicit TitleBar(QWidget* parent);

  // The font the caption is drawn in: the usual one, made smaller only if the caption needs it.
  QFont CaptionFont() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace quillmont
