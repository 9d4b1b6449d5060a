#include <QApplication>
#include <QScreen>

#include "app/framestore/ImageHolder.h"
#include "bench/BareFrameWidget.h"

// One frame, decoded the viewer's way for the screen's density, in a plain widget: the floor for
// the viewer's start and memory at that density.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const double ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
  const quillmont::ImageHolder frame(0, quillmont::DensityFor(ratio));
  quillmont::BareFrameWidget widget(frame.picture().image);
  widget.show();
  return QApplication::exec();
}
