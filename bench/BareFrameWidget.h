#pragma once

#include <QImage>
#include <QWidget>

namespace quillmont {

// The least a Qt Widgets program can do to show one frame: an opaque top-level widget of the
// frame's size that draws it at the origin, at the frame's own density. The viewer's figures are
// measured against it.
class BareFrameWidget : public QWidget {
 public:
  explicit BareFrameWidget(QImage frame);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage frame_;  // shares the caller's pixels
};

}  // namespace quillmont
