#include "bench/BareFrameWidget.h"

#include <QPainter>

namespace quillmont {

BareFrameWidget::BareFrameWidget(QImage frame) : frame_(std::move(frame)) {
  setWindowTitle(QStringLiteral("bare frame"));
  setFixedSize(frame_.deviceIndependentSize().toSize());
  // The frame covers every pixel, so Qt need not clear before each paint (as Picture1 does).
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BareFrameWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), frame_);  // one to one: the frame is held at the screen's ratio
}

}  // namespace quillmont
