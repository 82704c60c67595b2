/*
 * Converts the model's text, colours and font names into Qt's types, with UTF-8 as the step
 * between Windows-1252 and QString. The functions keep no state; displayText builds on toQ, and
 * makeFont on fontFamily.
 */
#include "qt/qt_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/text_encoding.h"

namespace tav::qt {

QString toQ(const std::string& cp1252) {
    return QString::fromStdString(cp1252ToUtf8(cp1252));
}

std::string fromQ(const QString& s) {
    return utf8ToCp1252(s.toStdString());
}

QString displayText(const std::string& cp1252) {
    QString s = toQ(cp1252);
    // Pairs go first: replacing lone CRs first would turn each CR LF into two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

QString withoutAccessMarks(const QString& s) {
    if (!s.contains(QChar('&'))) return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A marker is skipped and the character after it copied, so "&Clear" gives "Clear" and
        // "A&&B" gives "A&B". An "&" at the very end has nothing to mark and stays.
        if (s[i] == QChar('&') && i + 1 < s.size()) {
            ++i;  // "&x" shows x; "&&" shows one "&"
        }
        out += s[i];
    }
    return out;
}

QColor toQColor(forms::Color c) {
    // The high bit marks a system colour, whose index is the low byte: 0x8000000F gives the grey
    // 192, 192, 192. Unlisted indexes get that same grey.
    if (c & 0x80000000u) {
        // System colours, as a classic Windows desktop paints them.
        switch (c & 0xFF) {
            case 0x05: return QColor(255, 255, 255);  // window background
            case 0x08: return QColor(0, 0, 0);        // window text
            case 0x0F: return QColor(192, 192, 192);  // button face
            case 0x10: return QColor(128, 128, 128);  // button shadow
            case 0x11: return QColor(128, 128, 128);  // grey text
            case 0x12: return QColor(0, 0, 0);        // button text
            case 0x0D: return QColor(0, 0, 128);      // highlight
            case 0x0E: return QColor(255, 255, 255);  // highlight text
            case 0x0C: return QColor(128, 128, 128);  // application workspace
            case 0x18: return QColor(255, 255, 225);  // tooltip background
            default: return QColor(192, 192, 192);
        }
    }
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QString fontFamily(const std::string& windowsName) {
    std::string n;
    for (char ch : windowsName) n += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (n.empty() || n == "ms sans serif" || n == "arial" || n == "ms shell dlg" ||
        n == "tahoma" || n == "verdana" || n == "microsoft sans serif")
        return QStringLiteral("Liberation Sans");
    if (n == "courier new" || n == "courier" || n == "fixedsys" || n == "terminal")
        return QStringLiteral("Liberation Mono");
    if (n == "times new roman" || n == "ms serif" || n == "times")
        return QStringLiteral("Liberation Serif");
    // Other names go to Qt with their case kept.
    return toQ(windowsName);
}

QFont makeFont(const std::string& windowsName, double points, bool bold, double scale) {
    QFont f(fontFamily(windowsName));
    if (points <= 0) points = 8.25;
    // 8.25 points give 11 pixels at scale 1 and, rounded from 16.5, 17 at scale 1.5. The floor of
    // 1 is there because Qt rejects a pixel size of zero.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0 * scale))));
    f.setBold(bold);
    const QString family = f.family();
    // The hint guides Qt's fallback when the family is not installed. "Sans" is ruled out so that
    // a name like "Sans Serif" is not taken for a serif face.
    f.setStyleHint(family.contains(QStringLiteral("Mono")) ? QFont::TypeWriter
                   : family.contains(QStringLiteral("Serif")) && !family.contains(QStringLiteral("Sans"))
                       ? QFont::Serif
                       : QFont::SansSerif);
    return f;
}

}  // namespace tav::qt
