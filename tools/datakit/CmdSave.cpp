// datakit save SAVEFILE: the header, counts and party order of a saved game, and for each
// character its name, race, job, age, level, stats, HP, MP, gold and items. The item file is
// read from beside the state file (ITEMn.DAT for SAVEn.DAT). A damaged save is named as damaged,
// with what is wrong, and the command fails.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <strings.h>

#include "datakit/HostFile.h"
#include "datakit/SaveCommand.h"
#include "gamedata/Jobs.h"
#include "gamedata/SaveCheck.h"
#include "gamedata/SavedState.h"
#include "platform/Files.h"
#include "ui/Sjis.h"

namespace datakit {
namespace {

// Indexed directly by CharacterRecord::Race(), so the order is the order of the race codes and a
// code must be below 4.
const char* const kRaceNames[4] = {"FIGHTER", "WIZARD", "DWARF", "ELF"};
const char* const kStageNames[3] = {"young", "adult", "old"};
const char* const kStatNames[7] = {"STR", "INT", "PRT", "MGR", "VIT", "DEX", "KRM"};
// The last two slots share one name; the slot number printed before it tells them apart.
const char* const kSlotNames[6] = {"weapon", "armour", "shield", "special", "carried", "carried"};

// The field may fill all its bytes without a terminator, so strnlen bounds the read. Padding is
// cut after the conversion, when each full-width blank is exactly three bytes of UTF-8.
std::string Utf8(const char* sjis, size_t bytes) {
    std::string text;
    SjisToUtf8(std::string_view(sjis, strnlen(sjis, bytes)), text);
    while (text.size() >= 3 && text.compare(text.size() - 3, 3, "\u3000") == 0) {
        text.resize(text.size() - 3);  // the full-width padding
    }
    return text;
}

// A glyph code back to its Shift-JIS pair: row and column of the 47 x 188 font.
std::string GlyphText(const uint16_t* glyphs, size_t capacity) {
    // Stops at the 0xFFFF end code or at the capacity, whichever comes first, so a name that fills
    // its field needs no end code.
    std::string sjis;
    for (size_t i = 0; i < capacity && glyphs[i] != 0xFFFF; ++i) {
        const uint32_t g = glyphs[i];
        if (g >= 47 * 188) {
            sjis += "\x81\x48";  // "？" for a code outside the font
            continue;
        }
        const uint32_t row = g / 188;
        const uint32_t column = g % 188;
        // Lead bytes run 0x81..0x9F and then go on at 0xE0: row 30 gives 0x9F, row 31 gives 0xC1 +
        // 31 = 0xE0.
        sjis += static_cast<char>(row < 31 ? 0x81 + row : 0xC1 + row);
        // Trail bytes skip 0x7F: column 62 gives 0x7E, column 63 gives 0x80. Glyph 283 is row 1,
        // column 95, so the pair 82 A0.
        sjis += static_cast<char>(column < 63 ? 0x40 + column : 0x41 + column);
    }
    std::string text;
    SjisToUtf8(sjis, text);
    return text;
}

// Cuts the text at 255 characters. The values go through C varargs, so each must match its format
// letter and a std::string cannot be passed; longer or variable text is streamed beside it
// instead.
std::string Printf(const char* format, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

void PrintHeader(const SavedState& state, std::ostream& out) {
    const SaveHeader& h = state.header;
    // Only when both hour and minute hold the sample value is the time left out.
    if (h.hour == kSampleSaveTime && h.minute == kSampleSaveTime) {
        out << Printf("saved: %04u-%02u-%02u, a sample save\n", h.year, h.month, h.day);
    } else {
        out << Printf("saved: %04u-%02u-%02u %02u:%02u\n", h.year, h.month, h.day, h.hour, h.minute);
    }
    if (h.kind == kSavedInTown) {
        out << "place: the town\n";
    } else {
        out << Printf("place: scenario %u\n", h.kind - 1u);
    }
    // Both names are 16-byte fields that may lack a terminator, hence the bounded lengths.
    out << "scenario archive: " << std::string(state.scenarioArchive, strnlen(state.scenarioArchive, 16))
        << Printf(" (number %u), map: ", state.scenarioNumber)
        << std::string(state.mapMember, strnlen(state.mapMember, 16)) << "\n";
    out << Printf("roster: %u characters; party: %u members, in order", state.rosterCount,
                  state.partyCount);
    // SaveCommand prints the header before CheckSavedState has run, so partyCount may be anything
    // here: it is printed as stored, but the loop stops at kPartySize to stay inside partyIndex.
    for (uint32_t p = 0; p < state.partyCount && p < kPartySize; ++p) {
        out << " " << state.partyIndex[p];
    }
    out << "\n";
}

// Call this only after CheckSavedState has accepted the state: race and age stage index the name
// tables without a test of their own. The job number is tested here, and one past the table prints
// as unknown.
void PrintCharacter(const CharacterRecord& c, const std::string& title, std::ostream& out) {
    out << title << ": " << GlyphText(c.name, kNameGlyphs) << "\n";
    out << Printf("  %s, %s, job %u ", kRaceNames[c.Race()], c.Female() ? "female" : "male", c.job)
        << (c.job < kJobCount ? Utf8(JobName(c.job), 32) : std::string("(unknown)"))
        << Printf(", age %u (%s, lifespan %u), level %u\n", c.age, kStageNames[c.AgeStage()],
                  c.lifespan, c.level);
    out << " ";
    for (uint32_t k = 0; k < kStatCount; ++k) {
        out << " " << kStatNames[k] << " " << c.stats[k];
    }
    out << Printf(" (limit %u)\n", c.statMax);
    out << Printf("  HP %u/%u, MP %u/%u, GOLD %u, EXP %u\n", c.hp, c.maxHp, c.mp, c.maxMp, c.gold,
                  c.exp);
    // Years since death are shown on this line but do not bring it up by themselves.
    if (c.status != 0 || c.training != 0 || c.commissionSlot != 0) {
        out << Printf("  status %u, years since death %u, training %u, commission slot %u\n",
                      c.status, c.yearsSinceDeath, c.training, c.commissionSlot);
    }
    for (uint32_t slot = 0; slot < kItemSlots; ++slot) {
        const ItemRecord& item = c.items[slot];
        // Empty slots are skipped without renumbering, so items in slots 0 and 4 print as 0 and 4.
        if (item.Empty()) {
            continue;
        }
        // Item names are stored as Shift-JIS bytes, unlike character names, which are glyph codes.
        out << Printf("  %u %-7s ", slot, kSlotNames[slot]) << Utf8(item.name, kItemNameBytes);
        out << Printf(" (type %u, races %u, magic %u, planets", item.slotType, item.raceMask, item.magic);
        for (uint8_t planet : item.planets) {
            // Without the cast the stream would print the byte as a character.
            out << " " << static_cast<uint32_t>(planet);
        }
        out << ")\n";
    }
}

// The item file beside the state file: SAVEn.DAT gives ITEMn.DAT in the same folder.
std::string ItemFileBeside(const std::filesystem::path& statePath) {
    std::string name = statePath.filename().string();
    // An empty result tells SaveCommand that no item file can be derived from this name.
    if (name.size() < 4 || strncasecmp(name.c_str(), "SAVE", 4) != 0) {
        return "";
    }
    // The first letter alone decides the case of the new prefix, and the rest of the name stays:
    // Save3.dat gives ITEM3.dat.
    name.replace(0, 4, std::isupper(static_cast<unsigned char>(name[0])) ? "ITEM" : "item");
    return (statePath.parent_path() / name).string();
}

// Damage is a finding of the command, so it goes to `out` rather than `err`; the exit code is
// returned so that callers can end with this call.
int Damaged(const std::string& path, const std::string& what, std::ostream& out) {
    out << path << ": DAMAGED: " << what << "\n";
    return kExitFailed;
}

}  // namespace

int SaveCommand(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: datakit save SAVEFILE\n";
        return kExitUsage;
    }
    // Made absolute so that a bare file name still has the two parent folders needed below.
    const std::filesystem::path path = std::filesystem::absolute(args[0]);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadHostFile(path.string(), bytes, &error)) {
        err << "datakit: " << args[0] << ": " << error << "\n";
        return kExitFailed;
    }
    // The file is a raw image of SavedState, so only an exact size may reach the memcpy.
    if (bytes.size() != sizeof(SavedState)) {
        return Damaged(args[0], Printf("%zu bytes, not %zu", bytes.size(), sizeof(SavedState)), out);
    }
    auto state = std::make_unique<SavedState>();
    std::memcpy(state.get(), bytes.data(), sizeof(SavedState));
    auto warehouse = std::make_unique<WarehouseBlock>();
    const std::string itemPath = ItemFileBeside(path);
    std::vector<uint8_t> items;
    // A missing item file is accepted and reported as an empty warehouse; one that exists but
    // cannot be read or has the wrong size counts as damage.
    const bool haveItems = !itemPath.empty() && std::filesystem::exists(itemPath);
    if (haveItems && (!ReadHostFile(itemPath, items, &error) || items.size() != sizeof(WarehouseBlock))) {
        return Damaged(itemPath, Printf("%zu bytes, not %zu", items.size(), sizeof(WarehouseBlock)), out);
    }

    out << "saved game " << args[0] << "\n";
    PrintHeader(*state, out);
    out << (haveItems ? "item file: " + itemPath : std::string("item file: none (an empty warehouse)")) << "\n";

    // The scenario archive of a save made in a scenario is looked for in the SCEN folder of the
    // program folder that holds the SAVE folder.
    const std::filesystem::path programFolder = path.parent_path().parent_path();
    // Must be set before CheckSavedState, which looks for the archive there: /game/SAVE/SAVE1.DAT
    // gives /game.
    platform::SetProgramFolder(programFolder.string());
    platform::SetCurrentFolder(programFolder.string());
    SaveProblem problem;
    if (!CheckSavedState(*state, problem)) {
        return Damaged(args[0], problem.detail, out);
    }
    // This loop and the party loop trust the stored counts, so they must stay behind the check
    // above.
    for (uint32_t i = 0; i < state->rosterCount; ++i) {
        PrintCharacter(state->roster[i], Printf("roster %u", i), out);
    }
    // For a save made in town, the party appears only as the roster numbers in the header.
    if (state->header.kind != kSavedInTown) {
        for (uint32_t p = 0; p < state->partyCount; ++p) {
            PrintCharacter(state->party[p], Printf("party member %u", p), out);
        }
    }
    if (haveItems) {
        // The size was compared with WarehouseBlock before anything was printed, so the copy fits.
        std::memcpy(warehouse.get(), items.data(), sizeof(WarehouseBlock));
        uint32_t stored = 0;
        for (const ItemRecord& item : warehouse->items) {
            stored += item.Empty() ? 0 : 1;
        }
        out << Printf("warehouse: %u items\n", stored);
    }
    return kExitOk;
}

}  // namespace datakit
