#include <QApplication>

#include "app/framestore/ImageHolder.h"
#include "bench/BareFrameWidget.h"
#include "frames/EmbeddedFrames.h"

// One frame, decoded the viewer's way, in a plain widget: the floor for the viewer's memory.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const quillmont::ImageHolder frame(0, quillmont::DensityFor(1));
  quillmont::BareFrameWidget widget(frame.picture().image);
  widget.show();
  return QApplication::exec();
}
