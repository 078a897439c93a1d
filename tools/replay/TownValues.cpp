// The town's values for replays: what a roster character carries, knows and has become, the
// warehouse, the volumes, and the rows of the town's windows as the player reads them. Kept apart
// from the field's and the game's other values, which take party members where these take the
// roster.
#include <cstring>
#include <iterator>
#include <string_view>

#include "GameValues.h"
#include "engine/Settings.h"
#include "gamedata/SavedState.h"
#include "town/WarehouseVisit.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace replay {
namespace {

constexpr uint32_t kTalkRows = 9;   // the tallest talk the town opens (a job's conditions)
constexpr uint32_t kLineRows = 24;  // the tallest town window (a character's status)

const GameValueName kTownValues[] = {
    {"roster", false, 0, "the roster's size"},
    {"roster-hp", true, kRosterSize, "a roster member's hit points"},
    {"roster-status", true, kRosterSize, "a roster member's status word (32 dead)"},
    {"roster-herbs", true, kRosterSize, "a roster member's five herb counts"},
    {"roster-item", true, kRosterSize * kItemSlots, "the item of roster member N / 6 in slot N % 6"},
    {"roster-item-magic", true, kRosterSize * kItemSlots, "that item's magic byte"},
    {"stats", true, kRosterSize, "a roster member's seven stats, STR..KRM"},
    {"piety", true, kRosterSize, "a roster member's prayers at the temple"},
    {"job", true, kRosterSize, "a roster member's job number"},
    {"training", true, kRosterSize, "a roster member's training word (kind + 16 x years left)"},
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

// An item's name as a player reads it, "-" for an empty slot.
std::string ItemText(const ItemRecord& item) { return item.Empty() ? kNothing : SjisText(item.name, sizeof item.name); }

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

const GameValueName* FindTownValue(const std::string& name) {
    for (const GameValueName& value : kTownValues) {
        if (name == value.name) return &value;
    }
    return nullptr;
}

std::string ReadTownValue(const GameValueName& value, uint32_t index) {
    const std::string name = value.name;
    const CharacterRecord& c = Saved.roster[index < kRosterSize ? index : 0];
    if (name == "roster") return std::to_string(Saved.rosterCount);
    if (name == "roster-hp") return std::to_string(c.hp);
    if (name == "roster-status") return std::to_string(c.status);
    if (name == "roster-herbs") return List(c.herbs, kHerbKinds);
    if (name == "roster-item") return ItemText(Saved.roster[index / kItemSlots].items[index % kItemSlots]);
    if (name == "roster-item-magic") return std::to_string(Saved.roster[index / kItemSlots].items[index % kItemSlots].magic);
    if (name == "stats") return List(c.stats, kStatCount);
    if (name == "piety") return std::to_string(c.templePrayers);
    if (name == "job") return std::to_string(c.job);
    if (name == "training") return std::to_string(c.training);
    if (name == "warehouse") return ItemText(Warehouse.items[index]);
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
