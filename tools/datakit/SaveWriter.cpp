/*
 * Builds saved games as two byte vectors, one for the state file and one for the item file, and
 * makes sample and damaged saves from them. The item, character and history writers hold a
 * reference to one of those vectors and a base offset, so their chained setters change the save
 * itself. They must not outlive the SaveFile they came from. The samples start with a zero-filled
 * save and set fields on top, so a later setter replaces what an earlier one wrote. WriteSlot puts
 * the vectors on disk.
 */
#include "datakit/SaveWriter.h"

#include <climits>
#include <cstring>
#include <span>

#include "datakit/HostFile.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"

namespace datakit {

// Uses at(), so an offset past the buffer throws std::out_of_range. The check covers the whole
// file and not one record: an index too large for its record can still land in the next one.
void PutU8(std::vector<uint8_t>& bytes, size_t offset, uint8_t value) { bytes.at(offset) = value; }

void PutU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    bytes.at(offset) = static_cast<uint8_t>(value);
    bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
    }
}

std::vector<uint16_t> GlyphsOf(const std::string& utf8) {
    std::string sjis;
    Utf8ToSjis(utf8, sjis);
    // A two-byte Shift-JIS character becomes one code, so half the byte count is enough, with one
    // more place for the end mark.
    std::vector<uint16_t> glyphs(sjis.size() / 2 + 1);
    const uint32_t count = SjisToGlyphs(sjis.data(), sjis.size(), glyphs.data(), glyphs.size());
    // The count leaves out the end mark; the extra element keeps it in the result.
    glyphs.resize(count + 1);
    return glyphs;
}

// ---- items

ItemBytes& ItemBytes::Name(const std::string& utf8) {
    std::string sjis;
    Utf8ToSjis(utf8, sjis);
    // 22 bytes hold 11 two-byte characters, so cutting there does not split one of them.
    if (sjis.size() > 22) {
        sjis.resize(22);
    }
    // Padding goes on two bytes at a time: a name of three kanji or kana has 6 bytes and gets 8
    // spaces. RawName then fills bytes 22 and 23 with zeros.
    while (sjis.size() < 22) {
        sjis += "\x81\x40";  // full-width space
    }
    return RawName(sjis);
}

ItemBytes& ItemBytes::RawName(const std::string& bytes) {
    for (size_t i = 0; i < 24; ++i) {
        PutU8(bytes_, at_ + i, i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0);
    }
    return *this;
}

ItemBytes& ItemBytes::SlotType(uint8_t type) { PutU8(bytes_, at_ + 24, type); return *this; }
ItemBytes& ItemBytes::RaceMask(uint8_t mask) { PutU8(bytes_, at_ + 25, mask); return *this; }
ItemBytes& ItemBytes::Magic(uint8_t magic) { PutU8(bytes_, at_ + 26, magic); return *this; }

ItemBytes& ItemBytes::Spell(uint8_t kind, uint8_t visual, uint8_t param1, uint8_t param2,
                            uint8_t mpCost) {
    const uint8_t values[5] = {kind, visual, param1, param2, mpCost};
    for (size_t i = 0; i < 5; ++i) {
        // Covers bytes 27 to 31 of the item; Spare follows at 32 and 33, and the seven Planet
        // bytes at 34 to 40 complete the 41.
        PutU8(bytes_, at_ + 27 + i, values[i]);
    }
    return *this;
}

ItemBytes& ItemBytes::Spare(uint8_t byte32, uint8_t byte33) {
    PutU8(bytes_, at_ + 32, byte32);
    PutU8(bytes_, at_ + 33, byte33);
    return *this;
}

ItemBytes& ItemBytes::Planet(size_t k, uint8_t value) { PutU8(bytes_, at_ + 34 + k, value); return *this; }

ItemBytes& ItemBytes::Planets(const std::array<uint8_t, 7>& values) {
    for (size_t k = 0; k < 7; ++k) {
        Planet(k, values[k]);
    }
    return *this;
}

// ---- characters and histories

CharacterBytes& CharacterBytes::U32(size_t offset, uint32_t v) {
    PutU32(bytes_, at_ + offset, v);
    return *this;
}

CharacterBytes& CharacterBytes::U8(size_t offset, uint8_t v) {
    PutU8(bytes_, at_ + offset, v);
    return *this;
}

CharacterBytes& CharacterBytes::Stats(const std::array<int32_t, 7>& values) {
    for (size_t k = 0; k < 7; ++k) {
        Stat(k, values[k]);
    }
    return *this;
}

namespace {

// Writes 12 codes, 24 bytes, for characters and forebears alike. The twelfth is the end mark
// whatever the length of the text, so a long name is cut to 11 glyphs. A three-glyph name is
// followed by nine end marks.
void PutName(std::vector<uint8_t>& bytes, size_t offset, const std::string& utf8) {
    std::vector<uint16_t> glyphs = GlyphsOf(utf8);
    for (size_t i = 0; i < 12; ++i) {
        const uint16_t code = i < glyphs.size() && i < 11 ? glyphs[i] : kGlyphEnd;
        PutU16(bytes, offset + 2 * i, code);
    }
}

}  // namespace

CharacterBytes& CharacterBytes::Name(const std::string& utf8) {
    PutName(bytes_, at_ + 88, utf8);
    return *this;
}

CharacterBytes& CharacterBytes::RawName(const std::vector<uint16_t>& codes) {
    for (size_t i = 0; i < 12; ++i) {
        // Missing codes become 0 and no end mark is added, unlike Name, so the caller decides
        // whether the name has an end.
        PutU16(bytes_, at_ + 88 + 2 * i, i < codes.size() ? codes[i] : 0);
    }
    return *this;
}

HistoryBytes& HistoryBytes::Generation(uint32_t v) { PutU32(bytes_, at_ + 0, v); return *this; }
HistoryBytes& HistoryBytes::Deaths(uint32_t v) { PutU32(bytes_, at_ + 4, v); return *this; }
HistoryBytes& HistoryBytes::Kills(uint32_t v) { PutU32(bytes_, at_ + 8, v); return *this; }
HistoryBytes& HistoryBytes::ForebearName(const std::string& utf8) {
    // The 24 name bytes run from 12 to 35, right up to the age at 36.
    PutName(bytes_, at_ + 12, utf8);
    return *this;
}
HistoryBytes& HistoryBytes::ForebearAge(uint32_t v) { PutU32(bytes_, at_ + 36, v); return *this; }
HistoryBytes& HistoryBytes::ForebearRaceSex(uint32_t v) { PutU32(bytes_, at_ + 40, v); return *this; }

// ---- whole files

SaveFile::SaveFile() : state(kSaveStateBytes, 0), items(kSaveItemBytes, 0) {}

SaveFile& SaveFile::Header(uint16_t year, uint16_t month, uint16_t day, uint16_t hour,
                           uint16_t minute, uint16_t kind) {
    const uint16_t values[6] = {year, month, day, hour, minute, kind};
    for (size_t i = 0; i < 6; ++i) {
        // The six words fill bytes 0 to 11, with the kind at 10, where Kind writes and
        // DamagedVariants reads it.
        PutU16(state, 2 * i, values[i]);
    }
    return *this;
}

SaveFile& SaveFile::SampleHeader(uint16_t kind) { return Header(1998, 4, 1, 0xFFFF, 0xFFFF, kind); }

SaveFile& SaveFile::FollowTrail(size_t i, int32_t column, int32_t row, int32_t pose) {
    // Each trail point takes 12 bytes. Ten points from 104 end at 224, where the first party
    // record begins, so i must stay below 10.
    PutU32(state, 104 + 12 * i, static_cast<uint32_t>(column));
    PutU32(state, 108 + 12 * i, static_cast<uint32_t>(row));
    PutU32(state, 112 + 12 * i, static_cast<uint32_t>(pose));
    return *this;
}

// Fills a fixed field of 16 bytes. A name of 16 or more characters leaves no zero at the end,
// which DamagedVariants uses to make names without an end.
SaveFile& SaveFile::Text(size_t offset, const std::string& name) {
    for (size_t i = 0; i < 16; ++i) {
        PutU8(state, offset + i, i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    }
    return *this;
}

bool SaveFile::WriteSlot(const std::string& programFolder, uint32_t slot, std::string* error) const {
    // File names have room for one digit, so slot 12 writes the files of slot 2.
    const std::string digit(1, static_cast<char>('0' + slot % 10));
    const std::string folder = programFolder + "/SAVE/";
    // The state file goes first, and a failure there leaves the item file unwritten. If the item
    // file fails, the state file just written stays in place.
    if (!WriteHostFile(folder + "SAVE" + digit + ".DAT", std::span<const uint8_t>(state), error)) {
        return false;
    }
    // Without writeItems this is a success and no item file is written; an older one in the folder
    // is not removed here.
    return !writeItems ||
           WriteHostFile(folder + "ITEM" + digit + ".DAT", std::span<const uint8_t>(items), error);
}

// ---- samples

namespace {

// The values that differ between the sample characters; FillSampleCharacter sets the others by
// formula or as constants.
struct SampleCharacter {
    const char* name;
    uint32_t race;
    bool female;
    uint32_t age;
    uint32_t lifespan;
    uint32_t job;
    std::array<int32_t, 7> stats;
};

const SampleCharacter kSampleCharacters[] = {
    {"アラン", 0, false, 24, 71, 50, {6, -2, 3, 0, 4, 1, 2}},
    {"ミレーユ", 1, true, 31, 68, 3, {-3, 8, 0, 5, 0, 1, 4}},
    {"ゴルド", 2, false, 75, 160, 4, {5, -4, 2, 0, 6, -1, -3}},
    {"エルフィン", 3, true, 130, 260, 3, {-2, 3, 0, 4, 0, 5, 16}},
};

// The ages at which each race becomes adult and old.
const uint32_t kAdultAge[4] = {40, 40, 60, 100};
// Both age tables are indexed by race, so a sample character's race must be 0 to 3.
const uint32_t kOldAge[4] = {60, 60, 100, 200};

// The record is passed by value but refers to the save's own bytes, so the writes reach the save.
// It serves roster records and party copies alike.
void FillSampleCharacter(CharacterBytes record, const SampleCharacter& c, uint32_t index) {
    // 0 is young, 1 adult and 2 old. Race 2 at age 75 lies between 60 and 100 and gives 1.
    const uint32_t stage = c.age >= kOldAge[c.race] ? 2 : c.age >= kAdultAge[c.race] ? 1 : 0;
    // Portraits come in twelves per race, six per sex and three per look, one for each stage. For
    // index 3, a female of race 3 at stage 1, that is 36 + 6 + 3 + 1 = 46.
    record.RosterIndex(index).Name(c.name).RaceSex(c.race, c.female)
        .Portrait(c.race * 12 + (c.female ? 6 : 0) + 3 * (index % 2) + stage)
        .Age(c.age).Lifespan(c.lifespan).Job(c.job).Level(3).StatMax(25).Stats(c.stats)
        .Hp(480).MaxHp(500).Mp(90).MaxMp(100).Gold(1200 + 37 * index).Exp(3000 + index)
        .MagicSlot(index == 1 ? 0 : -1).Herb(0, 3).Herb(4, 9).Cleared(0, 0x5);
    record.Item(0).Name(c.race == 1 ? "木の杖" : "小型の剣").SlotType(0)
        .RaceMask(c.race == 1 ? 10 : 1).Magic(index == 1 ? 17 : 0).Planet(0, 2);
    record.Item(1).Name("皮の鎧").SlotType(1).RaceMask(5).Planet(2, 1);
    // Item slots 2 and 3 are skipped and keep the zeros of a new save.
    record.Item(4).Name("薬草袋").SlotType(3).RaceMask(15).Spell(0, 0, 0, 0, 4);
}

}  // namespace

SaveFile SampleTownSave() {
    SaveFile save;
    save.Header(1999, 2, 3, 9, 5, 0).DiagnosticOff(1).FieldFlags(3 << 7);
    for (uint32_t i = 0; i < 4; ++i) {
        FillSampleCharacter(save.Roster(i), kSampleCharacters[i], i);
    }
    // The party copies are those of the last departure.
    FillSampleCharacter(save.Party(0), kSampleCharacters[3], 3);
    // The order of the copies must follow the PartyIndex values set below: place 0 holds roster 3
    // and place 1 holds roster 0.
    FillSampleCharacter(save.Party(1), kSampleCharacters[0], 0);
    // Slot 1 goes with Commission(0): the field counts from 1, since characters without a
    // commission keep 0. Training(3, 2) is stored as 3 + 16 * 2 = 35.
    save.Roster(2).CommissionSlot(1).Training(3, 2);
    save.Roster(3).Flags(0x1 | 0x20 | 0x8000).TemplePrayers(4).Word144(0x80);
    save.Commission(0).Name("小型の盾").SlotType(2).RaceMask(5).Planets({0, 0, 3, 0, 2, 0, 0});
    save.CommissionYears(0, 2);
    // The count and the indices must agree: two members, then -1 in the two unused places.
    save.RosterCount(4).PartyCount(2).PartyIndex(0, 3).PartyIndex(1, 0).PartyIndex(2, -1).PartyIndex(3, -1);
    // Set after the party copies were filled, so the copy of this character in Party(1) keeps
    // flags of 0.
    save.Roster(0).Flags(0x8000);
    // Word 31 is the last script flag: it ends at byte 6700, where the archive name starts.
    save.ScriptFlag(14, 0x0100).ScriptFlag(31, 0xBEEF);
    save.ScenarioArchive("SCEN007.BIN").MapMember("MAP01.MAP").ScenarioNumber(7);
    save.Warehouse(0).Name("水晶の指輪").SlotType(2).RaceMask(10).Planets({1, 1, 0, 0, 0, 0, 0});
    // The last warehouse place: 256 items of 41 bytes end at 10496, where the histories begin.
    save.Warehouse(255).Name("小型の斧").SlotType(0).RaceMask(4);
    save.History(2).Generation(1).Deaths(3).Kills(1234).ForebearName("ゴルドー").ForebearAge(160)
        .ForebearRaceSex(2);
    // Flags 0 and 17 are the first and last that fit, as 10936 + 4 * 18 is the full 11008 bytes.
    save.StockFlag(0, 1).StockFlag(17, 1);
    return save;
}

SaveFile SampleScenarioSave() {
    SaveFile save = SampleTownSave();
    // Kind 8 means scenario 7, one less, and so agrees with the number and archive name kept from
    // the town sample.
    save.Header(1999, 12, 31, 23, 59, 8).ScrollPos(320).SceneFrame(2).ScrollColumn(20)
        .LastScrollColumn(19).SceneFrameLimit(4).SceneKind(1).SceneVariant(2).FieldFlags(0x2000 | (3 << 7));
    save.Leader(0, 5).Leader(6, 4);
    for (size_t i = 0; i < 10; ++i) {
        // The trail runs from column 30 down to 21 in row 12 and fills all ten points.
        save.FollowTrail(i, 30 - static_cast<int32_t>(i), 12, 2);
    }
    save.Party(0).Word144(30).Word148(12);
    save.Party(1).Word144(250).Word148(1700);  // the scenario's gold and experience
    return save;
}

SaveFile ShippedSampleSave() {
    SaveFile save = SampleTownSave();
    // Replaces the 12 header bytes; everything else stays as in the town sample.
    save.SampleHeader(0);
    return save;
}

// The values presume a save like the samples: index 4 is past the roster because the roster count
// is 4. Both vectors must be non-empty for pop_back.
std::vector<DamagedSave> DamagedVariants(const SaveFile& good) {
    std::vector<DamagedSave> damaged;
    // Each variant starts from a fresh copy of the good save, so changes do not add up and each
    // file has the one fault its name gives.
    auto add = [&](const char* name, auto change) {
        DamagedSave variant{name, good};
        change(variant.file);
        damaged.push_back(std::move(variant));
    };
    add("state file one byte short", [](SaveFile& f) { f.state.pop_back(); });
    add("state file one byte long", [](SaveFile& f) { f.state.push_back(0); });
    add("item file one byte short", [](SaveFile& f) { f.items.pop_back(); });
    // The state file has room for ten roster records, so 11 is the first count that both exceeds
    // them and is no valid index plus one.
    add("roster count 11", [](SaveFile& f) { f.RosterCount(11); });
    add("party count 5", [](SaveFile& f) { f.PartyCount(5); });
    add("party index past the roster", [](SaveFile& f) { f.PartyIndex(1, 4); });
    add("roster record with another index", [](SaveFile& f) { f.Roster(1).RosterIndex(2); });
    add("commission slot 11", [](SaveFile& f) { f.Roster(2).CommissionSlot(11); });
    add("job 60", [](SaveFile& f) { f.Roster(0).Job(60); });
    add("magic slot 6", [](SaveFile& f) { f.Roster(3).MagicSlot(6); });
    add("magic slot -2", [](SaveFile& f) { f.Roster(3).MagicSlot(-2); });
    add("map name without an end", [](SaveFile& f) { f.MapMember("MAPMAPMAPMAPMAPM"); });
    add("archive name climbing out", [](SaveFile& f) { f.ScenarioArchive("..\\SAVE0.DAT"); });
    add("archive name without an end", [](SaveFile& f) { f.ScenarioArchive("SCEN007.BINXXXXX"); });
    add("archive name of letters", [](SaveFile& f) { f.ScenarioArchive("SCENABC.BIN"); });
    // Kind is the scenario number plus one, so 1001 stands for scenario 1000, the same number
    // tested below through ScenarioNumber.
    add("kind past the last scenario", [](SaveFile& f) { f.Kind(1001); });
    add("kind 65535", [](SaveFile& f) { f.Kind(0xFFFF); });
    add("scenario number 1000", [](SaveFile& f) { f.ScenarioNumber(1000); });
    add("scenario number -1", [](SaveFile& f) { f.ScenarioNumber(0xFFFFFFFFu); });
    add("name without its end mark", [](SaveFile& f) {
        // All 12 codes are ordinary values, so a reader finds no 0xFFFF inside the field.
        f.Roster(1).RawName(std::vector<uint16_t>(12, 0x0101));
    });
    add("stat of -2^31", [](SaveFile& f) { f.Roster(2).Stat(3, INT32_MIN); });
    add("stat of 2^31 - 1", [](SaveFile& f) { f.Roster(0).Stat(0, INT32_MAX); });
    add("stat maximum of 2^31", [](SaveFile& f) { f.Roster(3).StatMax(0x80000000u); });
    // Reads the kind word at bytes 10 and 11. The two groups that follow depend on it, because
    // some values are wrong just in the town or just in a scenario.
    const bool inTown = good.state.size() > 11 && good.state[10] == 0 && good.state[11] == 0;
    if (inTown) {
        // In the town every listed member is a roster character.
        add("party index -1 in the town", [](SaveFile& f) { f.PartyIndex(1, -1); });
        add("guest index in the town", [](SaveFile& f) { f.PartyIndex(0, 10); });
    } else {
        add("party copy naming no character", [](SaveFile& f) { f.Party(1).RosterIndex(11); });
        add("no archive name in a scenario", [](SaveFile& f) { f.ScenarioArchive(""); });
        add("the town as the map of a scenario", [](SaveFile& f) { f.MapMember("TOWN"); });
    }
    return damaged;
}

}  // namespace datakit
