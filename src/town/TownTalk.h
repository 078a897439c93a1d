#pragma once
// What the town's keepers and menus say in the talk window: a few lines opened at a place, an
// empty page that keeps them up until one press, and the refusal of a command that cannot be
// carried out.
#include <cstdint>

#include "ui/MenuItem.h"

// A fixed UTF-8 text as an item text (converted once).
MenuText TalkText(const char* utf8);
extern const MenuText kNoTalkText;

// The talk window with up to two lines in one colour, opened at a cell position and size.
void Talk(const char* line1, const char* line2, uint32_t attr, int32_t column, int32_t row, uint32_t width,
          uint32_t height);
// Opens the talk window as it stands at a cell position and size.
void OpenTalk(int32_t column, int32_t row, uint32_t width, uint32_t height);
// Up to three plain lines (246) in the talk window, or as message page `page`; the lines end at
// the first null.
void SayLines(const char* line1, const char* line2 = nullptr, const char* line3 = nullptr);
void PageLines(uint32_t page, const char* line1, const char* line2 = nullptr, const char* line3 = nullptr);
// An empty message page: the talk stays until one press.
void EmptyPage(uint32_t page);
// A command that cannot be carried out: the reason in the talk window until the next press.
void Refuse(const char* line1, const char* line2, int32_t column, int32_t row, uint32_t width, uint32_t height);
