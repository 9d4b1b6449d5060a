#pragma once

#include <QString>

namespace quillmont {

// Qt's own words when it gives up a platform plugin, as Qt 6.4 prints them (untranslated: Qt's own
// messages are English): the plugin's name, or empty when `text` says no such thing. When Qt is
// upgraded, run the start-up tests (StartFailureTest, PlatformFallbackTest, NoDisplay and
// WaylandFallback end to end): a reworded message shows there as a line that lost its platform.
QString GivenUpPlatform(const QString& text);

// `text` on one line, blanks collapsed and a closing full stop dropped.
QString OneLine(const QString& text);

}  // namespace quillmont
