/*
 * Gives replay scripts a textual view of the running game's globals, its saved games on disk and
 * the message boxes it has shown. FindGameValue turns a name into a table entry, here or in the
 * town's table, and ReadGameValue takes that same entry and reads the global behind it afresh on
 * each call. Indices are used as they come, so a caller must first hold them below the entry's
 * indexEnd. Apart from the message box base, nothing is kept between calls.
 */
#include "GameValues.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "engine/GameGlobals.h"
#include "engine/Settings.h"
#include "field/Actor.h"
#include "field/FieldWindows.h"
#include "field/ObjectBank.h"
#include "gamedata/SaveGame.h"
#include "gamedata/SavedState.h"
#include "platform/headless/Headless.h"
#include "script/ScenarioState.h"
#include "sound/BgmTable.h"
#include "town/NameEntry.h"
#include "town/TownState.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace replay {
namespace {

// Each name here needs a branch in ReadGameValue, which otherwise answers with empty text. The
// indexEnd of an entry must match the array its branch reads, since no other bound is applied
// there.
const GameValueName kValues[] = {
    {"mode", false, 0, "the game mode"},
    {"map", false, 0, "the map member loaded last"},
    {"scenario", false, 0, "the scenario archive"},
    {"leader", false, 0, "the leader's cell, column,row"},
    {"party", false, 0, "the party's size"},
    {"gold", true, kRosterSize, "a roster member's gold"},
    {"exp", true, kRosterSize, "a roster member's experience"},
    {"age", true, kRosterSize, "a roster member's age"},
    {"level", true, kRosterSize, "a roster member's level"},
    {"party-mark", true, kRosterSize, "a roster member's party mark (1 in the party)"},
    {"window", false, 0, "the top town window's id"},
    {"inn", false, 0, "the inn step"},
    {"flag", true, kScriptFlagWords, "a script flag word"},
    {"scenario-gold", false, 0, "the scenario's gold"},
    {"scenario-exp", false, 0, "the scenario's experience"},
    {"screen", false, 0, "the open field screen (the message window's type)"},
    {"balloons", false, 0, "the open field windows"},
    {"music", false, 0, "the WAV name of the music asked for last"},
    {"commission", true, kRosterSize, "a roster member's commission at the wizard's house (1-based, 0 none)"},
    {"object-hp", true, kObjectCount, "a field object's hit points"},
    {"object-cell", true, kObjectCount, "a field object's cell, column,row"},
    {"monsters", false, 0, "the active monsters on the map"},
    {"mp", true, kPartySize, "a party member's magic points"},
    {"hp", true, kPartySize, "a party member's hit points"},
    {"max-hp", true, kPartySize, "a party member's maximum hit points"},
    {"status", true, kPartySize, "a party member's status bits"},
    {"herbs", true, kPartySize, "a party member's five herb counts, comma-separated"},
    {"member", true, kPartySize, "a party member's roster index (10 the guest)"},
    {"member-age", true, kPartySize, "a party member's age"},
    {"item", true, kPartySize * kItemSlots, "item slot N % 6 of party member N / 6: its name, - when empty"},
    {"message-box", false, 0, "the text of the last message box the game showed, - when none"},
    {"save-slot", true, kSaveSlots, "the saved game on disk in a slot: date,kind (- when none)"},
    {"run-type", false, 0, "the RunType setting: the pair of walking and dashing speeds"},
    {"status-style", false, 0, "the StatusStyle setting: the field's status panel layout"},
    {"selected", false, 0, "the name of the character chosen last in a town list"},
};

// Boxes recorded before this position belong to earlier scripts; at zero, every recorded box
// counts.
size_t g_messageBoxBase = 0;

// A fixed field may be filled to its last byte with no terminator, so the length stops at the
// first zero or at the field's size, whichever comes first.
std::string Text(const char* bytes, size_t size) { return std::string(bytes, strnlen(bytes, size)); }

// An item's name as a player reads it: in UTF-8, without the full-width spaces that pad it.
std::string ItemName(const ItemRecord& item) {
    if (item.Empty()) return "-";
    std::string name;
    SjisToUtf8(Text(item.name, sizeof item.name), name);
    const std::string pad = "　";  // a full-width space
    // The size test must come first, because the subtraction would wrap round for a name shorter
    // than the pad. In UTF-8 the pad takes three bytes: 長剣 followed by two pads goes from 12 bytes
    // to 9 and then 6. A name made of pads alone ends up empty, which differs from the dash of an
    // empty slot.
    while (name.size() >= pad.size() && name.compare(name.size() - pad.size(), pad.size(), pad) == 0) {
        name.resize(name.size() - pad.size());
    }
    return name;
}

// Reads the slot again on each call, so a script sees what the game has saved up to now. Whatever
// the reason a slot can't be read, the answer is a dash and the problem's details are dropped.
std::string SavedSlot(uint32_t slot) {
    auto state = std::make_unique<SavedState>();
    auto warehouse = std::make_unique<WarehouseBlock>();
    SaveProblem problem;
    if (!ReadSaveSlot(slot, *state, *warehouse, problem)) return "-";
    const SaveHeader& h = state->header;
    char text[48];
    // A save of 1 April 2024 at 11:30 with kind 0 reads 2024-04-01T11:30,0; the zero padding keeps
    // the date's width fixed for text comparison.
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u,%u", h.year, h.month, h.day, h.hour, h.minute, h.kind);
    return text;
}

// A roster member's name in UTF-8, without the full-width spaces that pad it.
std::string NameOf(uint32_t rosterIndex) {
    // An index past the roster yields empty text instead of a read beyond the array.
    if (rosterIndex >= kRosterSize) return "";
    char sjis[kSjisNameBytes];
    GlyphsToSjis(sjis, Saved.roster[rosterIndex].name);
    // Here the padding is cut while the name is still Shift-JIS, where the full-width space is the
    // two bytes 81 40; ItemName cuts it after conversion instead.
    std::string name(sjis, strnlen(sjis, sizeof sjis));
    while (name.size() >= 2 && name.compare(name.size() - 2, 2, "\x81\x40") == 0) name.resize(name.size() - 2);
    std::string utf8;
    // A name that fails to convert gives empty text, not a half-converted one.
    return SjisToUtf8(name, utf8) ? utf8 : "";
}

}  // namespace

// Given the present number of recorded boxes, this makes message-box read as a dash until the game
// shows another.
void SetMessageBoxBase(size_t count) { g_messageBoxBase = count; }

// The result points into a static table and must be passed on as it is: ReadGameValue recognises a
// town value by its address, so a copy of the entry would not do. This table is searched first and
// so wins over a town value of the same name.
const GameValueName* FindGameValue(const std::string& name) {
    for (const GameValueName& value : kValues) {
        if (name == value.name) return &value;
    }
    return FindTownValue(name);
}

std::string ReadGameValue(const GameValueName& value, uint32_t index) {
    const std::string name = value.name;
    // Comparing addresses, not just names, sends an entry to the table it came from. A null from
    // FindTownValue never equals the address, so the game's own values fall through to the
    // branches below.
    if (FindTownValue(name) == &value) return ReadTownValue(value, index);
    if (name == "mode") return std::to_string(GameMode);
    if (name == "map") return Text(Saved.mapMember, sizeof Saved.mapMember);
    if (name == "scenario") return Text(Saved.scenarioArchive, sizeof Saved.scenarioArchive);
    if (name == "leader") return std::to_string(ActorTable[0].col) + "," + std::to_string(ActorTable[0].row);
    if (name == "party") return std::to_string(Saved.partyCount);
    if (name == "gold") return std::to_string(Saved.roster[index].gold);
    if (name == "exp") return std::to_string(Saved.roster[index].exp);
    if (name == "age") return std::to_string(Saved.roster[index].age);
    if (name == "level") return std::to_string(Saved.roster[index].level);
    if (name == "party-mark") return (Saved.roster[index].flags & kFlagPartyMark) != 0 ? "1" : "0";
    if (name == "window") return std::to_string(TownWindowId);
    if (name == "inn") return std::to_string(InnState);
    if (name == "flag") return std::to_string(Saved.scriptFlags[index]);
    if (name == "scenario-gold") return std::to_string(ScenarioEarned.gold);
    if (name == "scenario-exp") return std::to_string(ScenarioEarned.experience);
    if (name == "screen") return std::to_string(MessageWindow.type);
    if (name == "balloons") return std::to_string(FieldWindowDepth);
    if (name == "music") return Text(BgmRequest.requestedName, sizeof BgmRequest.requestedName);
    if (name == "commission") return std::to_string(Saved.roster[index].commissionSlot);
    if (name == "object-hp") return std::to_string(FieldObjects[index].hp);
    if (name == "object-cell") {
        const Actor& a = ActorTable[kObjectActorBase + index];
        return std::to_string(a.col) + "," + std::to_string(a.row);
    }
    // An actor slot counts only while it is marked as a monster and is neither free nor dying, so
    // a beaten monster leaves the count as soon as its dying flag is set.
    if (name == "monsters") {
        int count = 0;
        for (int i = 0; i < kObjectCount; ++i) {
            const uint16_t flags = ActorTable[kObjectActorBase + i].flags;
            if ((flags & kActorMonster) != 0 && (flags & (kActorFree | kActorDying)) == 0) ++count;
        }
        return std::to_string(count);
    }
    if (name == "mp") return std::to_string(Saved.party[index].mp);
    if (name == "hp") return std::to_string(Saved.party[index].hp);
    if (name == "max-hp") return std::to_string(Saved.party[index].maxHp);
    if (name == "status") return std::to_string(Saved.party[index].status);
    if (name == "herbs") {
        std::string counts;
        // The comma goes before every count but the first, so counts of 0, 0, 1, 0 and 2 read
        // 0,0,1,0,2.
        for (uint8_t count : Saved.party[index].herbs) counts += (counts.empty() ? "" : ",") + std::to_string(count);
        return counts;
    }
    if (name == "member") return std::to_string(Saved.party[index].rosterIndex);
    if (name == "member-age") return std::to_string(Saved.party[index].age);
    // One index covers member and slot: with six slots each, 13 is slot 1 of member 2.
    if (name == "item") return ItemName(Saved.party[index / kItemSlots].items[index % kItemSlots]);
    if (name == "message-box") {
        const auto& boxes = platform::headless::MessageBoxes();
        // Only the newest box can be read; earlier ones of the same script are passed over.
        return boxes.size() <= g_messageBoxBase ? "-" : boxes.back().text;
    }
    if (name == "save-slot") return SavedSlot(index);
    if (name == "run-type") return std::to_string(RunType);
    if (name == "status-style") return std::to_string(StatusStyle);
    if (name == "selected") return NameOf(SelectedCharacter);
    return "";
}

}  // namespace replay
