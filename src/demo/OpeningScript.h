#pragma once
// The opening script op_scrWV.bin: a binary form ("BI", then u32 opcodes with i32 numbers and
// strings of a u32 length, the characters and a 0) and a text form of keywords with arguments
// between commas and parentheses. Both describe the same commands; LoadScript (a member of
// OpeningPlayer) turns them into tracks whose per-frame arrays are filled at load time.
#include <cstddef>
#include <cstdint>
#include <string>

// The value at frame t of a ramp from a at t0 to b at t1 (b when t1 = t0).
int32_t LerpValue(int32_t t0, int32_t t1, int32_t a, int32_t b, int32_t t);
// The same, eased: p and q are the start and end slopes in percent of a straight line; a p of
// 1000 or more (or -1000 or less) packs a constant speed q with a divisor instead.
int32_t EaseValue(int32_t t0, int32_t t1, int32_t a, int32_t b, int32_t t, int32_t p, int32_t q);

// The next token of the text form from data[pos]: a space is dropped; a comma, parenthesis,
// carriage return or line feed ends it (and is used up); so does the end. At most 254
// characters are kept.
std::string ReadScriptToken(const uint8_t* data, size_t size, size_t& pos);

// A cel name from a pattern with one integer field (%d with flags and width) and %%; false for
// any other pattern.
bool FormatCelName(const std::string& pattern, int value, std::string& name);
