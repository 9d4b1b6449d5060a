#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace quillmont {

// What was said while Qt tried to open the window, and the one line that says why it could not.
struct StartFailure {
  struct Message {
    QtMsgType type;
    QString category;
    QString text;
  };

  std::vector<Message> messages;  // Qt's, in order, before the fatal one
  QString fatal;                  // the fatal message that ends the start
  QString otherOutput;            // what libraries below Qt wrote to stderr meanwhile
  QString display;                // DISPLAY, empty when not set
  QString waylandDisplay;         // WAYLAND_DISPLAY, empty when not set
  QString platformAsked;          // QT_QPA_PLATFORM, empty when not set

  // "cannot open the window: " and, for each platform that was tried, its name, the display it
  // was given and the toolkit's reason; one line, without the program's name.
  QString Line() const;
};

}  // namespace quillmont
