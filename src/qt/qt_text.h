#pragma once
// Small conversions at the Qt edge: Windows-1252 text, &H00BBGGRR& colours, fonts, twips.

#include <QColor>
#include <QFont>
#include <QString>

#include <string>

#include "platform/forms/forms.h"

namespace tav::qt {

// Windows-1252 bytes to a QString and back (characters Windows-1252 cannot hold become "?").
QString toQ(const std::string& cp1252);
std::string fromQ(const QString& s);

// Display text: line ends CR LF and lone CR become "\n".
QString displayText(const std::string& cp1252);
// A caption for a label: the "&" access-key markers taken out ("&&" stays one "&").
QString withoutAccessMarks(const QString& s);

// &H00BBGGRR& (and the platform's system colours &H800000nn&) to a QColor.
QColor toQColor(forms::Color c);

// The installed family for a Windows font name ("MS Sans Serif" -> "Liberation Sans").
QString fontFamily(const std::string& windowsName);
// A font at the given point size (96 dpi) times the scale, sized in pixels so that it looks
// the same whatever the screen's dpi.
QFont makeFont(const std::string& windowsName, double points, bool bold, double scale);

}  // namespace tav::qt
