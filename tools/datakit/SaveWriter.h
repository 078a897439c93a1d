#pragma once
// Writers of saved games (SAVE\SAVEn.DAT and SAVE\ITEMn.DAT) byte by byte. Every field is put at
// its offset by number here, apart from the game's own records, so that files made with these
// writers check the game's layout rather than repeat it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

constexpr size_t kSaveStateBytes = 6736;
constexpr size_t kSaveItemBytes = 11008;
constexpr size_t kItemBytes = 41;
constexpr size_t kCharacterBytes = 424;
constexpr size_t kHistoryBytes = 44;

// Little-endian stores into a byte buffer.
void PutU8(std::vector<uint8_t>& bytes, size_t offset, uint8_t value);
void PutU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

// The glyph codes of a UTF-8 text (through Shift-JIS), ended by 0xFFFF.
std::vector<uint16_t> GlyphsOf(const std::string& utf8);

// One 41-byte item inside a file.
class ItemBytes {
public:
    ItemBytes(std::vector<uint8_t>& bytes, size_t offset) : bytes_(bytes), at_(offset) {}
    // The name in Shift-JIS, padded with full-width spaces to 22 bytes and ended by zeros.
    ItemBytes& Name(const std::string& utf8);
    // The 24 name bytes exactly as given (shorter is zero-filled), for damaged names.
    ItemBytes& RawName(const std::string& bytes);
    ItemBytes& SlotType(uint8_t type);
    ItemBytes& RaceMask(uint8_t mask);
    ItemBytes& Magic(uint8_t magic);
    ItemBytes& Spell(uint8_t kind, uint8_t visual, uint8_t param1, uint8_t param2, uint8_t mpCost);
    ItemBytes& Spare(uint8_t byte32, uint8_t byte33);
    ItemBytes& Planet(size_t k, uint8_t value);
    ItemBytes& Planets(const std::array<uint8_t, 7>& values);

private:
    std::vector<uint8_t>& bytes_;
    size_t at_;
};

// One 424-byte character record inside the state file.
class CharacterBytes {
public:
    CharacterBytes(std::vector<uint8_t>& bytes, size_t offset) : bytes_(bytes), at_(offset) {}
    CharacterBytes& ScriptValue(uint32_t v) { return U32(0, v); }
    CharacterBytes& MagicSlot(int32_t v) { return U32(4, static_cast<uint32_t>(v)); }
    CharacterBytes& Mp(uint32_t v) { return U32(8, v); }
    CharacterBytes& MaxMp(uint32_t v) { return U32(12, v); }
    CharacterBytes& RosterIndex(uint32_t v) { return U32(16, v); }
    CharacterBytes& Hp(uint32_t v) { return U32(20, v); }
    CharacterBytes& Gold(uint32_t v) { return U32(24, v); }
    CharacterBytes& MaxHp(uint32_t v) { return U32(28, v); }
    CharacterBytes& Exp(uint32_t v) { return U32(32, v); }
    CharacterBytes& Portrait(uint32_t v) { return U32(36, v); }
    CharacterBytes& Age(uint32_t v) { return U32(40, v); }
    // Race 0 FIGHTER, 1 WIZARD, 2 DWARF, 3 ELF.
    CharacterBytes& RaceSex(uint32_t race, bool female) { return U32(44, race | (female ? 4u : 0u)); }
    CharacterBytes& Job(uint32_t v) { return U32(48, v); }
    CharacterBytes& Level(uint32_t v) { return U32(52, v); }
    CharacterBytes& StatMax(uint32_t v) { return U32(56, v); }
    // k 0..6: STR, INT, PRT, MGR, VIT, DEX, KRM.
    CharacterBytes& Stat(size_t k, int32_t v) { return U32(60 + 4 * k, static_cast<uint32_t>(v)); }
    CharacterBytes& Stats(const std::array<int32_t, 7>& values);
    // Up to 11 glyphs of the text and the 0xFFFF end mark; the rest of the 12 codes are 0xFFFF.
    CharacterBytes& Name(const std::string& utf8);
    // The 12 codes exactly as given (missing ones 0), for damaged names.
    CharacterBytes& RawName(const std::vector<uint16_t>& codes);
    CharacterBytes& Flags(uint32_t v) { return U32(112, v); }
    CharacterBytes& YearsSinceDeath(uint32_t v) { return U32(116, v); }
    CharacterBytes& AgeingStop(uint32_t v) { return U32(120, v); }
    CharacterBytes& CommissionSlot(uint32_t v) { return U32(124, v); }
    CharacterBytes& TemplePrayers(uint32_t v) { return U32(128, v); }
    CharacterBytes& Training(uint32_t kind, uint32_t yearsLeft) { return U32(132, kind + 16 * yearsLeft); }
    CharacterBytes& Herb(size_t k, uint8_t v) { return U8(136 + k, v); }
    CharacterBytes& Spare141(size_t k, uint8_t v) { return U8(141 + k, v); }
    CharacterBytes& Word144(uint32_t v) { return U32(144, v); }
    CharacterBytes& Word148(uint32_t v) { return U32(148, v); }
    CharacterBytes& Status(uint32_t v) { return U32(152, v); }
    CharacterBytes& FightMarks(uint32_t v) { return U32(156, v); }
    CharacterBytes& Lifespan(uint32_t v) { return U32(160, v); }
    CharacterBytes& Cleared(size_t word, uint32_t v) { return U32(164 + 4 * word, v); }
    CharacterBytes& Pad422(uint8_t a, uint8_t b) { U8(422, a); return U8(423, b); }
    ItemBytes Item(size_t slot) { return ItemBytes(bytes_, at_ + 176 + kItemBytes * slot); }

private:
    CharacterBytes& U32(size_t offset, uint32_t v);
    CharacterBytes& U8(size_t offset, uint8_t v);
    std::vector<uint8_t>& bytes_;
    size_t at_;
};

// One 44-byte history record inside the item file.
class HistoryBytes {
public:
    HistoryBytes(std::vector<uint8_t>& bytes, size_t offset) : bytes_(bytes), at_(offset) {}
    HistoryBytes& Generation(uint32_t v);
    HistoryBytes& Deaths(uint32_t v);
    HistoryBytes& Kills(uint32_t v);
    HistoryBytes& ForebearName(const std::string& utf8);
    HistoryBytes& ForebearAge(uint32_t v);
    HistoryBytes& ForebearRaceSex(uint32_t v);

private:
    std::vector<uint8_t>& bytes_;
    size_t at_;
};

// A whole saved game: the state file and the item file, zero-filled at first.
class SaveFile {
public:
    SaveFile();

    std::vector<uint8_t> state;
    std::vector<uint8_t> items;
    bool writeItems = true;  // false: the slot gets no item file

    // Header: kind 0 saved in the town; k >= 1 in scenario k - 1.
    SaveFile& Header(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                     uint16_t kind);
    // A sample save as shipped with the game: hour and minute 0xFFFF.
    SaveFile& SampleHeader(uint16_t kind);
    // The header's kind alone.
    SaveFile& Kind(uint16_t kind) { PutU16(state, 10, kind); return *this; }

    SaveFile& ScrollPos(uint16_t v) { PutU16(state, 12, v); return *this; }
    SaveFile& SceneFrame(uint16_t v) { PutU16(state, 14, v); return *this; }
    SaveFile& ScrollColumn(uint8_t v) { PutU8(state, 16, v); return *this; }
    SaveFile& LastScrollColumn(uint8_t v) { PutU8(state, 17, v); return *this; }
    SaveFile& SceneFrameLimit(uint16_t v) { PutU16(state, 18, v); return *this; }
    SaveFile& SceneKind(uint16_t v) { PutU16(state, 20, v); return *this; }
    SaveFile& SceneVariant(uint16_t v) { PutU16(state, 22, v); return *this; }
    SaveFile& DiagnosticOff(uint16_t v) { PutU16(state, 24, v); return *this; }
    SaveFile& FieldFlags(uint16_t v) { PutU16(state, 26, v); return *this; }
    // k 0..6: jump counter, falling, jump extended, swords out, fire held, rotation cooldown,
    // facing.
    SaveFile& Leader(size_t k, int32_t v) { PutU32(state, 28 + 4 * k, static_cast<uint32_t>(v)); return *this; }
    SaveFile& Unused56(size_t k, uint8_t v) { PutU8(state, 56 + k, v); return *this; }
    SaveFile& FollowTrail(size_t i, int32_t column, int32_t row, int32_t pose);

    CharacterBytes Party(size_t p) { return CharacterBytes(state, 224 + kCharacterBytes * p); }
    CharacterBytes Roster(size_t i) { return CharacterBytes(state, 1920 + kCharacterBytes * i); }
    ItemBytes Commission(size_t s) { return ItemBytes(state, 6160 + kItemBytes * s); }
    SaveFile& Pad6570(uint8_t a, uint8_t b) { PutU8(state, 6570, a); PutU8(state, 6571, b); return *this; }
    SaveFile& CommissionYears(size_t s, int32_t v) { PutU32(state, 6572 + 4 * s, static_cast<uint32_t>(v)); return *this; }
    SaveFile& RosterCount(uint32_t v) { PutU32(state, 6612, v); return *this; }
    SaveFile& PartyCount(uint32_t v) { PutU32(state, 6616, v); return *this; }
    SaveFile& PartyIndex(size_t p, int32_t v) { PutU32(state, 6620 + 4 * p, static_cast<uint32_t>(v)); return *this; }
    SaveFile& ScriptFlag(size_t word, uint16_t v) { PutU16(state, 6636 + 2 * word, v); return *this; }
    // Up to 16 bytes as given; shorter names are zero-filled.
    SaveFile& ScenarioArchive(const std::string& name) { return Text(6700, name); }
    SaveFile& MapMember(const std::string& name) { return Text(6716, name); }
    SaveFile& ScenarioNumber(uint32_t v) { PutU32(state, 6732, v); return *this; }

    ItemBytes Warehouse(size_t i) { return ItemBytes(items, kItemBytes * i); }
    HistoryBytes History(size_t i) { return HistoryBytes(items, 10496 + kHistoryBytes * i); }
    SaveFile& StockFlag(size_t i, uint32_t v) { PutU32(items, 10936 + 4 * i, v); return *this; }

    // Writes SAVE/SAVEn.DAT (and SAVE/ITEMn.DAT unless writeItems is false) under a host folder,
    // making the SAVE folder. False with a message when a file cannot be written.
    bool WriteSlot(const std::string& programFolder, uint32_t slot, std::string* error = nullptr) const;

private:
    SaveFile& Text(size_t offset, const std::string& name);
};

// A small, complete town save: four characters of every race with items, two in the party, a
// commission at the wizard's house, warehouse items, histories and stock flags. Every field the
// checks look at holds a value the game itself writes.
SaveFile SampleTownSave();
// The same party saved in scenario 7 (kind 8) with archive "SCEN007.BIN" and map "MAP01.MAP";
// party copies hold field positions and the scenario counters.
SaveFile SampleScenarioSave();
// The sample save shipped with a game: the town sample with hour and minute 0xFFFF.
SaveFile ShippedSampleSave();

// Damaged versions of a good save: each changes one thing the game must refuse.
// A file of the wrong length is made by resizing the vectors.
struct DamagedSave {
    std::string name;  // what is damaged
    SaveFile file;
};
std::vector<DamagedSave> DamagedVariants(const SaveFile& good);

}  // namespace datakit
