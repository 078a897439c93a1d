#pragma once
// Small drawing routines of the field's overlays: a colour-keyed copy of a piece of the
// command-bar strip onto the field area of the back page, numbers in the strip's 6 x 8 digit
// pictures, and a value label in the game font.
#include <cstdint>

// Copies the rectangle [left, right) x [top, bottom) of the back-layer surface to the
// destination rectangle of the back page, colour-keyed, cut to the field (x 16..624, y 0..464)
// with the matching source edges moved alike.
void BltToField(int sourceLeft, int sourceTop, int sourceRight, int sourceBottom, int left, int top,
                int right, int bottom);

// The six digit sets of the strip: sets 0..3 from x = 64k of row 464, set 4 from x 192 and set 5
// from x 128 of row 472; digits 0..9 side by side, 6 x 8 each.
constexpr int kDigitSets = 6;
// Draws v (0..99,999; more shows as 99,999) right-aligned in a 30-pixel field at (x, y) without
// leading zeros; 0 shows as one digit at the right. Returns 1.
int DrawDigits(uint32_t value, int x, int y, int digitSet);

// Draws the label (Shift-JIS, or none) followed by the value written in the radix (2..36, upper
// case; -1 or any other radix: no number) in full-width glyphs, colour 246 outlined, on a black
// box of (glyphs + 2) x 16 pixels at (x, y) of the work buffer, cut to the screen.
void DrawLabelNumber(const char* label, uint32_t value, int x, int y, int radix);
