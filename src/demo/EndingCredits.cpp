// The ending's credits, built into the program.
#include <algorithm>
#include <array>
#include <cstring>

#include "demo/Ending.h"

namespace {

constexpr size_t kLeadingBlank = 21;
constexpr size_t kTrailingBlank = 12;
constexpr size_t kShownLines = kCreditLines - kLeadingBlank - kTrailingBlank;  // 104
// The 24th character of a line is the '#' that WalkCredits breaks lines at.
constexpr size_t kLineWidth = kCreditLineChars - 1;

// Each line at most 23 characters; empty strings are blank lines.
constexpr std::array<const char*, kShownLines> kLines = {
    "VELMORAND", "", "THE FALLEN STAR", "", "", "",
    "THE ADVENTURERS", "", "OF THE TOWN OF ORVESSA", "WHO WALKED THE", "SHADOWED ROADS", "", "", "",
    "GAME DESIGN", "", "THE ORVESSA GUILD", "", "", "",
    "PROGRAMMING", "", "THE TOWN HALL", "WORKSHOP", "", "", "",
    "FIELD AND SCRIPTS", "", "THE SCROLL KEEPERS", "", "", "",
    "GRAPHICS", "", "THE PAINTERS OF", "THE EASTERN HILLS", "", "", "",
    "MUSIC AND SOUND", "", "THE BARDS OF THE INN", "", "", "",
    "SCENARIOS", "", "THE ELDER AND", "HIS STORYTELLERS", "", "", "",
    "TESTING", "", "EVERY TRAVELLER", "WHO CAME BACK", "", "", "",
    "SPECIAL THANKS", "", "THE WIZARD", "THE TEMPLE PRIESTS", "THE DOJO MASTERS",
    "THE MEDICINE SELLER", "THE KING", "", "", "",
    "AND YOU", "", "", "", "",
    "THE STAR SHINES AGAIN", "OVER VELMORAND", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "",
    "THANK YOU FOR PLAYING", "", "", "", "THE END",
};

// Every line is given: a missing one would be a null string.
constexpr bool AllLinesGiven() {
    for (const char* line : kLines) {
        if (line == nullptr) return false;
    }
    return true;
}
static_assert(AllLinesGiven());

// Lays the lines out as one block of 137 x 24 characters and a closing zero. Starting from spaces
// means that blank lines need nothing but their '#'.
std::array<char, kCreditLength + 1> Build() {
    std::array<char, kCreditLength + 1> text{};
    std::memset(text.data(), ' ', kCreditLength);
    for (size_t line = 0; line < kCreditLines; ++line) {
        char* at = text.data() + line * kCreditLineChars;
        at[kLineWidth] = '#';
        if (line < kLeadingBlank || line >= kLeadingBlank + kShownLines) continue;
        const char* words = kLines[line - kLeadingBlank];
        // Cutting at 23 protects the '#'. Centring rounds down on the left: 9 letters get 7 spaces
        // before and 7 after, 20 letters 1 and 2.
        const size_t length = std::min(std::strlen(words), kLineWidth);
        std::memcpy(at + (kLineWidth - length) / 2, words, length);
    }
    text[kCreditLength] = '\0';
    return text;
}

}  // namespace

const char* CreditText() {
    // Built on the first call and kept, so the pointer stays valid after the call and later calls
    // return the same text.
    static const std::array<char, kCreditLength + 1> text = Build();
    return text.data();
}
