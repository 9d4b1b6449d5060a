#include <unistd.h>
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/Form1.h"
#include "app/StartupMessages.h"

int main(int argc, char** argv) {
  // The program takes no command line; Qt sees only the program name.
  static int qtArgc = argc > 0 ? 1 : 0;
  quillmont::StartupMessages messages;
  QApplication app(qtArgc, argv);
  messages.Release();
  try {
    quillmont::Form1 form;
    QObject::connect(&form, &quillmont::Form1::activated, &form, &quillmont::Form1::Form_Activate);
    form.show();
    return QApplication::exec();
  } catch (const quillmont::FrameDecodeError& error) {
    std::fprintf(stderr, "quillmont: %s\n", error.what());
    return 1;
  }
}
