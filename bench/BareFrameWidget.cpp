#include "bench/BareFrameWidget.h"

#include <QPainter>

namespace quillmont {

BareFrameWidget::BareFrameWidget(QImage frame) : frame_(std::move(frame)) {
  setWindowTitle(QStringLiteral("bare frame"));
  setFixedSize(frame_.size());
  // The frame covers every pixel, so Qt need not clear before each paint (as Picture1 does).
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BareFrameWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawImage(0, 0, frame_);
}

}  // namespace quillmont
