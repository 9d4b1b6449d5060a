/*
 * Builds StartFailure's one line by walking Qt's messages in order. Warnings and critical messages
 * pile up as reasons for the platform being tried. They are spent when Qt gives that platform up,
 * and dropped when Qt finds its plugin missing. Each platform is named with the display variable
 * it was given. The fatal message and the captured stderr close the line.
 */
#include "app/startup/StartFailure.h"

#include <QRegularExpression>
#include <QStringList>

#include "app/startup/QtPlatformMessages.h"

namespace quillmont {

namespace {

// Qt's own words when a platform plugin is missing, and when none is left (see
// QtPlatformMessages.h).
const QRegularExpression kMissing(
    QStringLiteral(R"re(Could not find the Qt platform plugin "([^"]*)")re"));
const QRegularExpression kNoneLeft(
    QStringLiteral(R"re(no Qt platform plugin could be initialized)re"));
const QRegularExpression kAvailable(
    QStringLiteral(R"re(Available platform plugins are: ([^\n]*))re"));

// An empty value reads as "DISPLAY not set", and any other value is quoted.
QString Quoted(const QString& variable, const QString& value) {
  return value.isEmpty() ? variable + QStringLiteral(" not set")
                         : variable + QStringLiteral(" \"") + value + QStringLiteral("\"");
}

}  // namespace

QString StartFailure::Line() const {
  // Wayland plugins carry WAYLAND_DISPLAY and xcb carries DISPLAY, as in "xcb (DISPLAY not set)".
  // Other plugins are named bare.
  auto named = [this](const QString& platform) {
    if (platform.startsWith(QStringLiteral("wayland"))) {
      return platform + QStringLiteral(" (") +
             Quoted(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay) + QStringLiteral(")");
    }
    if (platform == QStringLiteral("xcb")) {
      return platform + QStringLiteral(" (") + Quoted(QStringLiteral("DISPLAY"), display) +
             QStringLiteral(")");
    }
    return platform;
  };

  QStringList attempts;
  QStringList reasons;  // of the platform being tried, until Qt gives it up
  for (const Message& message : messages) {
    if (const QString givenUp = GivenUpPlatform(message.text); !givenUp.isEmpty()) {
      // A platform given up with no collected reasons gets a stock reason instead.
      if (reasons.isEmpty()) reasons << QStringLiteral("it did not start");
      attempts << named(givenUp) + QStringLiteral(": ") + reasons.join(QStringLiteral(", "));
      reasons.clear();
    } else if (const QRegularExpressionMatch missing = kMissing.match(message.text);
               missing.hasMatch()) {
      // The list of available plugins is read from the fatal message, not from this one.
      const QString available = kAvailable.match(fatal).captured(1);
      attempts << missing.captured(1) + QStringLiteral(": no such platform plugin") +
                      (available.isEmpty() ? QString()
                                           : QStringLiteral(" (there are: ") + OneLine(available) +
                                                 QStringLiteral(")"));
      // Reasons collected before a missing plugin are dropped rather than passed on to the next
      // attempt.
      reasons.clear();
    } else if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
      reasons << OneLine(message.text);
    }
  }
  // A plugin may also end the start itself, in its own words.
  if (!kNoneLeft.match(fatal).hasMatch() || attempts.isEmpty()) {
    // Unless the fatal text is Qt's "none left" message following recorded attempts, it becomes a
    // reason of its own.
    reasons << OneLine(fatal);
    // Only the first entry of QT_QPA_PLATFORM is named: "wayland;xcb" gives "wayland".
    const QString platform = platformAsked.section(QLatin1Char(';'), 0, 0);
    attempts << (platform.isEmpty() ? QStringLiteral("the platform") : named(platform)) +
                    QStringLiteral(": ") + reasons.join(QStringLiteral(", "));
  }
  // The attempts are joined with "; ", in the order Qt made them.
  QString line = QStringLiteral("cannot open the window: ") + attempts.join(QStringLiteral("; "));
  if (const QString other = OneLine(otherOutput); !other.isEmpty()) {
    line += QStringLiteral("; also: ") + other;
  }
  return line;
}

}  // namespace quillmont
