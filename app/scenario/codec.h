#pragma once
// Windows-1252 <-> UTF-8 for the runner's edges: scripts are UTF-8 files, the program's texts are
// Windows-1252 bytes, and the runner's report is UTF-8 again.

#include <string>
#include <string_view>

namespace tav::scenario {

// UTF-8 to Windows-1252 (a character that Windows-1252 lacks becomes "?").
std::string toCp1252(std::string_view utf8);
// Windows-1252 to UTF-8.
std::string toUtf8(std::string_view cp1252);
// A text in double quotes with the script's escapes (\r \n \t \\ \" \xHH), as UTF-8.
std::string quoteText(std::string_view cp1252);

}  // namespace tav::scenario
