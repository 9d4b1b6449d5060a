/*
 * Reads Qt's platform messages with regular expressions, and puts text on one line.
 */
#include "app/startup/QtPlatformMessages.h"

#include <QRegularExpression>

namespace quillmont {

QString GivenUpPlatform(const QString& text) {
  static const QRegularExpression kGivenUp(
      QStringLiteral(R"re(Could not load the Qt platform plugin "([^"]*)")re"));
  // captured(1) is empty when the text does not match.
  return kGivenUp.match(text).captured(1);
}

QString OneLine(const QString& text) {
  static const QRegularExpression kClosingStop(QStringLiteral("[.]$"));
  // Newlines count as blanks, and only one trailing full stop is removed.
  return text.simplified().remove(kClosingStop);
}

}  // namespace quillmont
