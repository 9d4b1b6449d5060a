/*
 * Keeps a fixed size by simply resizing the window through Qt.
 */
#include "app/platform/QtOnlyPlatform.h"

#include <QWidget>

namespace quillmont {

void QtOnlyPlatform::RequestSize(QWidget& window, QSize size) { window.resize(size); }

}  // namespace quillmont
