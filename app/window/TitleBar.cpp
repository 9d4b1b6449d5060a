/*
 * Draws a caption-only title bar across the top of a frameless fixed-size window. Install moves
 * every other child widget down by the bar's height, grows the window by that height and drops the
 * system frame. The bar shrinks its bold caption font in half-point steps until the caption fits,
 * and a left press hands the drag to the window system.
 */
#include "app/window/TitleBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace quillmont {

namespace {

constexpr int kTextMargin = 6;       // pixels left and right of the caption
constexpr int kVerticalPadding = 4;  // pixels above and below it
constexpr double kSmallestPointSize = 6;
constexpr double kPointStep = 0.5;

}  // namespace

TitleBar* TitleBar::Install(QWidget& window) {
  auto* bar = new TitleBar(&window);
  // The height comes from the fitted caption font, which reads the window title, so the title must
  // already be set.
  const int height = bar->sizeHint().height();
  for (QObject* child : window.children()) {
    if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && widget != bar) {
      widget->move(widget->x(), widget->y() + height);
    }
  }
  bar->setGeometry(0, 0, window.maximumWidth(), height);
  // maximumWidth and maximumHeight equal the fixed size here, because setFixedSize sets the
  // maximum to the minimum; for example, a 300-pixel height with a 20-pixel bar becomes 320.
  window.setFixedSize(window.maximumWidth(), window.maximumHeight() + height);
  window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint);
  return bar;
}

TitleBar::TitleBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TitleBar"));
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Highlight);
  setForegroundRole(QPalette::HighlightedText);
}

QFont TitleBar::CaptionFont() const {
  // The window's whole width, as the bar spans it; the caption's runs of blanks count too.
  const QString caption = window()->windowTitle();
  const int room = window()->maximumWidth() - 2 * kTextMargin;
  QFont captionFont = font();
  captionFont.setBold(true);
  // Stops at 6 points even if the caption still overflows; from 9 points it tries 8.5, 8 and so on
  // down to 6 at most.
  while (QFontMetrics(captionFont).horizontalAdvance(caption) > room &&
         captionFont.pointSizeF() - kPointStep >= kSmallestPointSize) {
    captionFont.setPointSizeF(captionFont.pointSizeF() - kPointStep);
  }
  return captionFont;
}

QSize TitleBar::sizeHint() const {
  return {window()->maximumWidth(), QFontMetrics(CaptionFont()).height() + 2 * kVerticalPadding};
}

void TitleBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setFont(CaptionFont());
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(rect().adjusted(kTextMargin, 0, -kTextMargin, 0),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, window()->windowTitle());
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && window()->windowHandle() != nullptr) {
    // The window system carries out the move, so the bar tracks no drag of its own.
    window()->windowHandle()->startSystemMove();
  }
  event->accept();
}

}  // namespace quillmont
