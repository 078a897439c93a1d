#include "GameValues.h"

#include <cstring>
#include <iterator>

#include "engine/GameGlobals.h"
#include "engine/Settings.h"
#include "field/Actor.h"
#include "field/FieldWindows.h"
#include "field/ObjectBank.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioState.h"
#include "sound/BgmTable.h"
#include "town/TownState.h"
#include "town/WarehouseVisit.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace replay {
namespace {

constexpr uint32_t kTalkRows = 9;   // the tallest talk the town opens (a job's conditions)
constexpr uint32_t kLineRows = 24;  // the tallest town window (a character's status)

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
    // The town's roads: what a character carries, knows and has become.
    {"roster", false, 0, "the roster's size"},
    {"hp", true, kRosterSize, "a roster member's hit points"},
    {"stats", true, kRosterSize, "a roster member's seven stats, STR..KRM"},
    {"herbs", true, kRosterSize, "a roster member's five herb counts"},
    {"status", true, kRosterSize, "a roster member's status word (32 dead)"},
    {"piety", true, kRosterSize, "a roster member's prayers at the temple"},
    {"job", true, kRosterSize, "a roster member's job number"},
    {"training", true, kRosterSize, "a roster member's training word (kind + 16 x years left)"},
    {"item", true, kRosterSize * kItemSlots, "the item of roster member N / 6 in slot N % 6"},
    {"item-magic", true, kRosterSize * kItemSlots, "that item's magic byte"},
    {"warehouse", true, kWarehouseSlots, "the warehouse item in slot N"},
    {"warehouse-items", false, 0, "the number of items in the warehouse"},
    {"warehouse-page", false, 0, "the warehouse page shown, 1..8"},
    {"volume-bgm", false, 0, "the music volume index"},
    {"volume-se", false, 0, "the sound effect volume index"},
    {"talk", true, kTalkRows, "row N of the town's talk window while it is open"},
    {"line", true, kLineRows, "row N of the top town window"},
};

std::string Text(const char* bytes, size_t size) { return std::string(bytes, strnlen(bytes, size)); }

const char kFullWidthSpace[] = "\xE3\x80\x80";
const char kNothing[] = "-";

std::string TrimFullWidthSpaces(std::string text) {
    const std::string space = kFullWidthSpace;
    while (text.size() >= space.size() && text.compare(text.size() - space.size(), space.size(), space) == 0) {
        text.resize(text.size() - space.size());
    }
    return text;
}

// A name or text in Shift-JIS as UTF-8 without its padding; "-" when nothing is left.
std::string SjisText(const char* bytes, size_t size) {
    std::string utf8;
    SjisToUtf8(Text(bytes, size), utf8);
    utf8 = TrimFullWidthSpaces(utf8);
    return utf8.empty() ? kNothing : utf8;
}

std::string List(const auto& values, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += (i == 0 ? "" : ",") + std::to_string(values[i]);
    return text;
}

std::string ItemName(const ItemRecord& item) { return item.Empty() ? kNothing : SjisText(item.name, sizeof item.name); }

// Row N of an open town window as the player reads it: the items of that row laid into cells,
// later ones over earlier ones, pictures and blanks as full-width spaces.
std::string WindowRow(WindowId id, uint32_t row) {
    bool open = false;
    for (uint32_t i = 0; i < WindowStackDepth; ++i) open = open || WindowStack[i] == id;
    const MenuItem* items = id < kWindowCount ? Windows[id].items : nullptr;
    if (!open || items == nullptr) return kNothing;
    std::string cells[64];
    for (const MenuItem* item = items; item->glyph[0] != kGlyphEnd; ++item) {
        if (item->y / 16 != row + 1 || item->x < 16) continue;
        uint32_t cell = item->x / 16 - 1;
        for (uint32_t g = 0; g < item->count && g < kMenuItemGlyphs && cell < std::size(cells); ++g, ++cell) {
            const uint16_t glyph = item->glyph[g];
            if (glyph == kGlyphEnd) break;
            if (glyph == kGlyphSpace && !cells[cell].empty()) continue;  // a blank cell draws nothing
            if (glyph >= kFontGlyphCount) {
                cells[cell] = kFullWidthSpace;
                continue;
            }
            const uint32_t r = glyph / 188, c = glyph % 188;
            const char pair[2] = {static_cast<char>(r < 31 ? 0x81 + r : 0xC1 + r),
                                  static_cast<char>(c < 63 ? 0x40 + c : 0x41 + c)};
            std::string utf8;
            cells[cell] = SjisToUtf8(std::string_view(pair, 2), utf8) ? utf8 : kFullWidthSpace;
        }
    }
    std::string text;
    for (const std::string& cell : cells) text += cell.empty() ? kFullWidthSpace : cell;
    text = TrimFullWidthSpaces(text);
    return text.empty() ? kNothing : text;
}

}  // namespace

const GameValueName* FindGameValue(const std::string& name) {
    for (const GameValueName& value : kValues) {
        if (name == value.name) return &value;
    }
    return nullptr;
}

std::string ReadGameValue(const GameValueName& value, uint32_t index) {
    const std::string name = value.name;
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
    if (name == "monsters") {
        int count = 0;
        for (int i = 0; i < kObjectCount; ++i) {
            const uint16_t flags = ActorTable[kObjectActorBase + i].flags;
            if ((flags & kActorMonster) != 0 && (flags & (kActorFree | kActorDying)) == 0) ++count;
        }
        return std::to_string(count);
    }
    if (name == "mp") return std::to_string(Saved.party[index].mp);
    if (name == "roster") return std::to_string(Saved.rosterCount);
    if (name == "hp") return std::to_string(Saved.roster[index].hp);
    if (name == "stats") return List(Saved.roster[index].stats, kStatCount);
    if (name == "herbs") return List(Saved.roster[index].herbs, kHerbKinds);
    if (name == "status") return std::to_string(Saved.roster[index].status);
    if (name == "piety") return std::to_string(Saved.roster[index].templePrayers);
    if (name == "job") return std::to_string(Saved.roster[index].job);
    if (name == "training") return std::to_string(Saved.roster[index].training);
    if (name == "item") return ItemName(Saved.roster[index / kItemSlots].items[index % kItemSlots]);
    if (name == "item-magic") return std::to_string(Saved.roster[index / kItemSlots].items[index % kItemSlots].magic);
    if (name == "warehouse") return ItemName(Warehouse.items[index]);
    if (name == "warehouse-items") {
        int count = 0;
        for (const ItemRecord& item : Warehouse.items) count += item.Empty() ? 0 : 1;
        return std::to_string(count);
    }
    if (name == "warehouse-page") return std::to_string(WarehousePage + 1);
    if (name == "volume-bgm") return std::to_string(VolumeBGM);
    if (name == "volume-se") return std::to_string(VolumeSE);
    if (name == "talk") return WindowRow(kWindowTalk, index);
    if (name == "line") return WindowRow(TownWindowId, index);
    return "";
}

}  // namespace replay
