/*
 * Thin wrappers over the platform's Windows-1252 and UTF-8 conversions, with a quoting routine
 * that keeps control characters and line ends out of report lines.
 */
#include "scenario/codec.h"

#include "platform/text_encoding.h"

#include <cstdio>

namespace tav::scenario {
std::string toCp1252(std::string_view utf8) { return utf8ToCp1252(utf8); }

std::string toUtf8(std::string_view cp1252) { return cp1252ToUtf8(cp1252); }

std::string quoteText(std::string_view s) {
    std::string raw = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '\r': raw += "\\r"; break;
            case '\n': raw += "\\n"; break;
            case '\t': raw += "\\t"; break;
            case '\\': raw += "\\\\"; break;
            case '"': raw += "\\\""; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02X", c);
                    raw += buf;
                } else {
                    raw += static_cast<char>(c);
                }
        }
    }
    raw += '"';
    // Converted last, so the escapes are decided on single Windows-1252 bytes; bytes from 0x80 up
    // pass unescaped and become UTF-8 here.
    return toUtf8(raw);
}

}  // namespace tav::scenario
