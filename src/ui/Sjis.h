#pragma once
// The game's fixed texts are written in UTF-8 in the source and used in Shift-JIS (CP932), the
// encoding of every text the game draws or stores. Each text is converted once, on first use,
// and the converted copy lives until the process ends.
#include <cstddef>
#include <string>
#include <string_view>

// The CP932 form of a UTF-8 text, zero-terminated. The pointer stays valid for the whole run;
// calling again with the same text returns the same pointer. A text iconv cannot convert gives
// its convertible prefix.
const char* Sjis(std::string_view utf8);

// One-off conversions in both directions (tools, tests, message boxes). False when iconv is
// missing or a character has no counterpart; `out` then holds the part converted so far.
bool Utf8ToSjis(std::string_view utf8, std::string& out);
bool SjisToUtf8(std::string_view sjis, std::string& out);
