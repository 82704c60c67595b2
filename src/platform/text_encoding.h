#pragma once
// Windows-1252 <-> UTF-8. The core keeps 8-bit Windows-1252 text; the edges (Qt, SQLite, PDF)
// speak UTF-8.
//
// The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) travel as the
// control characters U+0081 ... so every byte string survives a round trip. When decoding,
// a character that Windows-1252 cannot hold becomes "?", and a byte that is not valid UTF-8 is
// taken as a Windows-1252 byte (text that other tools stored as Latin-1 still reads).

#include <string>
#include <string_view>

namespace tav {

std::string cp1252ToUtf8(std::string_view in);
std::string utf8ToCp1252(std::string_view in);

}  // namespace tav
