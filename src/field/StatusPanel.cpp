#include "field/StatusPanel.h"

#include <algorithm>

#include "field/FieldView.h"
#include "field/MessageWindow.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/SavedState.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"

MenuItem StatusPanelItems[kStatusPanelItems] = {};

namespace {

constexpr int kEndItemOneColumn = 13;
constexpr int kSecondHeadingItem = 13;
constexpr int kEndItemTwoColumns = 14;
constexpr int kColumnWidth = 12;   // cells between the two columns of the second layout
constexpr int kMpColumn = 8;       // the MP cell's column beside the HP cell
constexpr int32_t kHpDigits = 5;
constexpr int32_t kMpDigits = 3;
// The cells hold so many digits; a larger value shows as the largest that fits rather than
// wrapping into the next cell or losing its leading digits.
constexpr uint32_t kMaxHpShown = 99999;
constexpr uint32_t kMaxMpShown = 999;

const char* Heading() { return Sjis("ＨＩＴ．Ｐ　ＭＡＧ．Ｐ"); }
const char* NameBlanks() { return Sjis("　　　　　　　　　　　"); }
const char* HpBlanks() { return Sjis("　　　　　"); }
const char* MpBlanks() { return Sjis("　　　"); }
const char* DeadText() { return Sjis("ＤＥＡＤ　"); }

int PartyMembers() { return static_cast<int>(std::min<uint32_t>(Saved.partyCount, kPartySize)); }
bool IsMember(int member) { return member >= 0 && member < PartyMembers(); }
bool TwoColumns() { return (FieldFlags & kFieldFlagTwoColumnPanel) != 0; }

// A screen owns the message cells: the panel's lines must not be written into them.
bool CellsTaken() { return FieldMessageWindowOpen(); }

// Gives an item new text and colour where it already stands.
void Retext(MenuItem& item, const char* text, uint32_t attr) {
    const uint32_t x = item.x, y = item.y;
    SetFieldMenuItem(item, text, attr, 0, 0, kValueNone);
    item.x = x;
    item.y = y;
}

// Blanks with the number written over them, right-aligned without a sign cell.
void RetextNumber(MenuItem& item, const char* blanks, uint32_t value, uint32_t largest, int32_t digits) {
    Retext(item, blanks, kAttrCursor);
    NumberToGlyphs(item.glyph, kMenuItemGlyphs, static_cast<int32_t>(std::min(value, largest)), digits, false, 0);
}

void SetNameCell(int member) {
    MenuItem& item = StatusPanelItems[StatusNameItem(member)];
    Retext(item, NameBlanks(), kAttrNormal);
    const CharacterRecord& c = Saved.party[member];
    const uint32_t n = std::min(GlyphStringLength(c.name, kNameGlyphs), item.count);
    std::copy(c.name, c.name + n, item.glyph);
}

// The HP cell, and for a dead member the MP cell too; true when the member lives.
bool SetHpCell(int member) {
    const CharacterRecord& c = Saved.party[member];
    MenuItem& hp = StatusPanelItems[StatusHpItem(member)];
    if (!c.Dead()) {
        RetextNumber(hp, HpBlanks(), c.hp, kMaxHpShown, kHpDigits);
        return true;
    }
    Retext(hp, DeadText(), kAttrGreyed);
    Retext(StatusPanelItems[StatusMpItem(member)], MpBlanks(), kAttrCursor);
    return false;
}

void SetMpCell(int member) {
    const CharacterRecord& c = Saved.party[member];
    MenuItem& mp = StatusPanelItems[StatusMpItem(member)];
    if (c.Dead()) {
        Retext(mp, MpBlanks(), kAttrCursor);
    } else {
        RetextNumber(mp, MpBlanks(), c.mp, kMaxMpShown, kMpDigits);
    }
}

// A living member's HP in the cursor colour; a dead member's cells in their own colours.
void DrawHpCells(int member, bool alive) {
    if (alive) {
        DrawMessageLine(StatusPanelItems[StatusHpItem(member)], kAttrCursor);
    } else {
        DrawMessageLine(StatusPanelItems[StatusHpItem(member)], 0);
        DrawMessageLine(StatusPanelItems[StatusMpItem(member)], 0);
    }
}

void PlaceMemberCells(int member) {
    int column = 0, row = 1 + 2 * member;
    if (TwoColumns()) {
        column = kColumnWidth * (member / 2);
        row = 1 + 2 * (member % 2);
    }
    SetFieldMenuItem(StatusPanelItems[StatusNameItem(member)], NameBlanks(), kAttrNormal, column, row, kValueNone);
    SetFieldMenuItem(StatusPanelItems[StatusHpItem(member)], HpBlanks(), kAttrCursor, column, row + 1, kValueNone);
    SetFieldMenuItem(StatusPanelItems[StatusMpItem(member)], MpBlanks(), kAttrCursor, column + kMpColumn, row + 1,
                     kValueNone);
}

}  // namespace

void LayOutStatusPanel() {
    SetFieldMenuItem(StatusPanelItems[0], Heading(), kAttrHeading, 0, 0, kValueNone);
    if (TwoColumns()) {
        SetFieldMenuItem(StatusPanelItems[kSecondHeadingItem], Heading(), kAttrHeading, kColumnWidth, 0, kValueNone);
        SetEndItem(StatusPanelItems[kEndItemTwoColumns]);
    } else {
        SetEndItem(StatusPanelItems[kEndItemOneColumn]);
    }
    for (int member = 0; member < static_cast<int>(kPartySize); ++member) PlaceMemberCells(member);
    RedrawStatusPanel();
}

void SetupFieldMessageWindow(bool secondLayout) {
    if (secondLayout) {
        SetupMessageWindow(StatusPanelItems, 0, 7, 0, 25, 7, 0, 0);
    } else {
        SetupMessageWindow(StatusPanelItems, 0, 0, 0, 13, 11, 0, 0);
    }
}

void RedrawStatusPanel() {
    for (int member = 0; member < PartyMembers(); ++member) {
        SetNameCell(member);
        const bool alive = SetHpCell(member);
        if (alive) SetMpCell(member);
        if (CellsTaken()) continue;
        DrawHpCells(member, alive);
        DrawMessageLine(StatusPanelItems[StatusNameItem(member)], 0);
        if (alive) DrawMessageLine(StatusPanelItems[StatusMpItem(member)], 0);
    }
}

void DrawMemberHp(int member) {
    if (!IsMember(member)) return;
    const bool alive = SetHpCell(member);
    if (!CellsTaken()) DrawHpCells(member, alive);
}

void DrawMemberMp(int member) {
    if (!IsMember(member)) return;
    SetMpCell(member);
    if (!CellsTaken()) DrawMessageLine(StatusPanelItems[StatusMpItem(member)], 0);
}
