#include "app/RunViewer.h"

#include <QApplication>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/accessibility/AccessibleInterfaces.h"
#include "app/platform/Platform.h"
#include "app/startup/StartupMessages.h"
#include "app/window/Form1.h"
#include "frameformat/FrameDecodeError.h"

namespace quillmont {

int RunViewer(int argc, char** argv) {
  // The program takes no command line; Qt sees only the program name.
  static int qtArgc = argc > 0 ? 1 : 0;
  try {
    StartupMessages messages;
    // Wayland compositors find the program's name and icon through this.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmont.Quillmont"));
    QApplication app(qtArgc, argv);
    // The platform that took over names itself in the line that tells of one given up on the way.
    std::unique_ptr<Platform> platform = Platform::OfRunningApplication();
    messages.Release(platform->Name());
    // Before any widget exists: Qt keeps the first accessible interface it makes for one.
    InstallAccessibleInterfaces();
    // The frames are decoded for the screen's density, so only once Qt knows it.
    Form1 form(std::move(platform));
    // The frame loop starts here: the window's first activation enters it and never returns.
    // Form1 itself only reports its activations: the widget tests show it on the offscreen
    // platform without a loop, which would never hand control back to them.
    QObject::connect(&form, &Form1::activated, &form, &Form1::Form_Activate);
    form.show();
    return QApplication::exec();
  } catch (const FrameDecodeError& error) {
    std::fprintf(stderr, "quillmont: %s\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    // Memory for the frames, or a thread to decode them on, that the machine would not give.
    std::fprintf(stderr, "quillmont: cannot start: %s\n", error.what());
    return 1;
  }
}

}  // namespace quillmont
