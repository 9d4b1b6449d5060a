#include "app/RunViewer.h"

#include <QApplication>
#include <cstdio>
#include <future>
#include <memory>

#include "app/CompositorDecorations.h"
#include "app/Form1.h"
#include "app/StartupMessages.h"
#include "app/TitleBar.h"

namespace quillmont {

int RunViewer(int argc, char** argv) {
  // The program takes no command line; Qt sees only the program name.
  static int qtArgc = argc > 0 ? 1 : 0;
  // Decoding needs no display, so it runs beside Qt's connection to it.
  auto frames = std::async(std::launch::async, [] { return std::make_unique<FrameSet>(); });
  StartupMessages messages;
  // Wayland compositors find the program's name and icon through this.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmont.Quillmont"));
  QApplication app(qtArgc, argv);
  messages.Release();
  try {
    Form1 form(frames.get());
    if (!CompositorDrawsTitleBars()) TitleBar::Install(form);
    QObject::connect(&form, &Form1::activated, &form, &Form1::Form_Activate);
    form.show();
    return QApplication::exec();
  } catch (const FrameDecodeError& error) {
    std::fprintf(stderr, "quillmont: %s\n", error.what());
    return 1;
  }
}

}  // namespace quillmont
