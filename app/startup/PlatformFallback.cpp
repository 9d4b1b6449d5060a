/*
 * Condenses Qt's messages from a platform fallback into one line. Each window system given up is
 * listed once. The reasons are the warnings and critical messages up to the last given-up message,
 * plus any captured stderr. Messages after that last one belong to Remaining.
 */
#include "app/startup/PlatformFallback.h"

#include <QStringList>

#include "app/startup/QtPlatformMessages.h"

namespace quillmont {

namespace {

// The window system a Qt platform plugin stands for, as people know it.
QString SystemOf(const QString& plugin) {
  if (plugin.startsWith(QStringLiteral("wayland"))) return QStringLiteral("Wayland");
  if (plugin == QStringLiteral("xcb")) return QStringLiteral("X11");
  return plugin;
}

// The index just past the last message of a platform given up, or 0 when none was.
std::size_t EndOfGivenUp(const std::vector<StartFailure::Message>& messages) {
  // Scans from the back. For example, [warning, given up, info] gives 2, so only the info message
  // remains.
  for (std::size_t i = messages.size(); i > 0; --i) {
    if (!GivenUpPlatform(messages[i - 1].text).isEmpty()) return i;
  }
  return 0;
}

}  // namespace

QString PlatformFallback::Line() const {
  const std::size_t end = EndOfGivenUp(messages);
  if (end == 0) return {};
  QStringList systems;
  QStringList reasons;
  for (std::size_t i = 0; i < end; ++i) {
    const StartFailure::Message& message = messages[i];
    if (const QString plugin = GivenUpPlatform(message.text); !plugin.isEmpty()) {
      // "wayland" and "wayland-egl" both map to Wayland, so it is listed once.
      if (!systems.contains(SystemOf(plugin))) systems << SystemOf(plugin);
    } else if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
      // Info and debug messages are never counted as reasons.
      reasons << OneLine(message.text);
    }
  }
  if (const QString other = OneLine(otherOutput); !other.isEmpty()) reasons << other;
  if (reasons.isEmpty()) reasons << QStringLiteral("it did not start");
  return systems.join(QStringLiteral(", ")) + QStringLiteral(" unavailable (") +
         reasons.join(QStringLiteral(", ")) + QStringLiteral("); running on ") + runningOn;
}

std::vector<StartFailure::Message> PlatformFallback::Remaining() const {
  // With no platform given up, end is 0 and every message remains.
  const auto end = static_cast<std::ptrdiff_t>(EndOfGivenUp(messages));
  return {messages.begin() + end, messages.end()};
}

}  // namespace quillmont
