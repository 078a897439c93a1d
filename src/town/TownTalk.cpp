/*
 * Turns UTF-8 text into item texts and hands them to the talk window or to a numbered message
 * page. A line given as null becomes kNoTalkText, so shorter speeches leave their remaining lines
 * empty. Talk writes the lines before it opens the window, while SayLines and PageLines only write
 * and leave the opening to the caller. Refuse joins these pieces: talk, an empty page 0, then the
 * refusal sound.
 */
#include "town/TownTalk.h"

#include "sound/SoundEffects.h"
#include "ui/MessagePages.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

MenuText TalkText(const char* utf8) { return MenuText(Sjis(utf8)); }
const MenuText kNoTalkText{static_cast<const char*>(nullptr)};

void OpenTalk(int32_t column, int32_t row, uint32_t width, uint32_t height) {
    OpenWindow(TalkItems, kWindowTalk,
               {.column = column, .row = row, .width = width, .height = height, .kind = WindowKind::Display,
                .horizontal = true});
}

void Talk(const char* line1, const char* line2, uint32_t attr, int32_t column, int32_t row, uint32_t width,
          uint32_t height) {
    // Only line2 may be left null here: line1 goes to TalkText without the check that LineText
    // makes.
    ShowTalk(TalkText(line1), attr, line2 != nullptr ? TalkText(line2) : kNoTalkText, attr, kNoTalkText, 0);
    OpenTalk(column, row, width, height);
}

namespace {
MenuText LineText(const char* utf8) { return utf8 != nullptr ? TalkText(utf8) : kNoTalkText; }
}  // namespace

void SayLines(const char* line1, const char* line2, const char* line3) {
    ShowTalk(LineText(line1), kAttrNormal, LineText(line2), kAttrNormal, LineText(line3), kAttrNormal);
}

void PageLines(uint32_t page, const char* line1, const char* line2, const char* line3) {
    SetMessagePage(LineText(line1), kAttrNormal, LineText(line2), kAttrNormal, LineText(line3), kAttrNormal, page);
}

void EmptyPage(uint32_t page) { SetMessagePage(kNoTalkText, 0, kNoTalkText, 0, kNoTalkText, 0, page); }

void Refuse(const char* line1, const char* line2, int32_t column, int32_t row, uint32_t width, uint32_t height) {
    Talk(line1, line2, kAttrHeading, column, row, width, height);
    EmptyPage(0);
    PlaySe(kSeRefusal, false);
}
