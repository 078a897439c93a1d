/*
 * Moves the live blocks Saved and Warehouse to and from a slot's two files, and builds the slot
 * menu from the saved headers. A save stamps a new header into Saved and passes both blocks to a
 * single ReplaceFiles call. A load goes through ReadSaveSlot into temporaries and overwrites the
 * live blocks only after CheckSavedState accepts the state. The menu reads just each state file's
 * header, without that check, so it can list a slot that a load then refuses.
 */
#include "gamedata/SaveGame.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/File.h"
#include "engine/Log.h"
#include "gamedata/Neighbours.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "ui/Glyphs.h"
#include "ui/MenuItem.h"
#include "ui/Sjis.h"

namespace {

constexpr const char* kSaveFolder = "\\SAVE";
constexpr const char* kCaption = "ヴェルモランド";

std::string SlotPath(const char* stem, uint32_t slot) {
    // The remainder keeps the slot to one digit: 3 gives \SAVE\SAVE3.DAT, but 12 would name slot
    // 2's file, so code that opens a slot must keep it below kSaveSlots first.
    return std::string(kSaveFolder) + "\\" + stem + static_cast<char>('0' + slot % 10) + ".DAT";
}

constexpr int kReadAttempts = 3;

// Reads a whole file of exactly `size` bytes, trying a failed read again a few times. Missing:
// false with `present` false.
bool ReadExact(const std::string& path, void* buffer, size_t size, bool& present, SaveFault sizeFault,
               SaveProblem& problem) {
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        File file;
        present = file.OpenRead(path.c_str());
        if (!present) {
            return false;
        }
        const int64_t length = file.Size();
        // A wrong size ends the loop at once; only a failed read is repeated, and each attempt
        // opens the file afresh.
        if (length != static_cast<int64_t>(size)) {
            problem.fault = sizeFault;
            problem.detail = ShownPath(path.substr(1)) + " is " + std::to_string(length) + " bytes, not " +
                             std::to_string(size);
            return false;
        }
        if (file.Read(buffer, size)) {
            return true;
        }
    }
    problem.fault = SaveFault::ReadFailed;
    problem.detail = ShownPath(path.substr(1)) + " could not be read";
    return false;
}

}  // namespace

std::string SaveStatePath(uint32_t slot) { return SlotPath("SAVE", slot); }
std::string SaveItemPath(uint32_t slot) { return SlotPath("ITEM", slot); }

bool SaveGame(uint32_t slot, uint16_t kind) {
    if (slot >= kSaveSlots) {
        return false;
    }
    // The file carries the new date; the game keeps it only once the file is written, so a
    // refused save leaves the game as the last save it made.
    const SaveHeader before = Saved.header;
    const platform::LocalTime now = platform::GetLocalTime();
    Saved.header = SaveHeader{now.year, now.month, now.day, now.hour, now.minute, kind};
    // The folder has to exist before the files can be written into it. The state is written
    // straight from Saved, so the new header must already be in place here.
    const bool written =
        platform::MakeDirectory(kSaveFolder) &&
        platform::ReplaceFiles({{SaveStatePath(slot), &Saved, sizeof(Saved)},
                                {SaveItemPath(slot), &Warehouse, sizeof(Warehouse)}});
    if (!written) {
        Saved.header = before;
        platform::ShowMessageBox("ゲームをセーブできませんでした。", kCaption);
    }
    return written;
}

bool ReadSaveSlot(uint32_t slot, SavedState& state, WarehouseBlock& warehouse,
                  SaveProblem& problem) {
    problem = SaveProblem{};
    if (slot >= kSaveSlots) {
        problem.fault = SaveFault::StateMissing;
        problem.detail = "there is no slot " + std::to_string(slot);
        return false;
    }
    bool present = false;
    if (!ReadExact(SaveStatePath(slot), &state, sizeof(state), present, SaveFault::StateSize,
                   problem)) {
        // For a file that is present, ReadExact has already filled in the problem; only absence is
        // left to describe here.
        if (!present) {
            problem.fault = SaveFault::StateMissing;
            problem.detail = ShownPath(SaveStatePath(slot).substr(1)) + " is missing";
        }
        return false;
    }
    if (!ReadExact(SaveItemPath(slot), &warehouse, sizeof(warehouse), present, SaveFault::ItemSize,
                   problem)) {
        if (present) {
            return false;
        }
        // Only an absent item file is forgiven; one of the wrong size or unreadable has refused
        // the slot above. Clearing the block keeps a caller's earlier contents from passing as
        // this slot's warehouse.
        std::memset(&warehouse, 0, sizeof(warehouse));
    }
    return CheckSavedState(state, problem);
}

bool LoadGame(uint32_t slot, SaveProblem* fault) {
    // Both files are held aside until both are accepted, so a bad item file found after a good
    // state file cannot leave the live game half replaced.
    auto state = std::make_unique<SavedState>();
    auto warehouse = std::make_unique<WarehouseBlock>();
    SaveProblem problem;
    if (!ReadSaveSlot(slot, *state, *warehouse, problem)) {
        LogFault(LogChannel::Save, SaveStatePath(slot).substr(1), problem.detail);
        if (fault != nullptr) {
            *fault = problem;
        }
        // A slot number out of range also arrives as StateMissing and gets the "no data" text;
        // every other fault is reported as damage.
        const char* text = problem.fault == SaveFault::StateMissing
                               ? "セーブデータがありません。"
                               : "セーブデータが壊れているため、ロードできませんでした。";
        platform::ShowMessageBox(text, kCaption);
        return false;
    }
    Saved = *state;
    Warehouse = *warehouse;
    ClampHerbCounts();
    if (fault != nullptr) {
        *fault = SaveProblem{};
    }
    return true;
}

// Works on the live Saved block, so LoadGame calls it after the copy. It goes through whole arrays
// whatever the stored counts say.
void ClampHerbCounts() {
    auto clamp = [](CharacterRecord& record) {
        for (uint8_t& herb : record.herbs) {
            herb = herb > kMaxHerbs ? kMaxHerbs : herb;
        }
    };
    for (CharacterRecord& record : Saved.roster) {
        clamp(record);
    }
    for (CharacterRecord& record : Saved.party) {
        clamp(record);
    }
}

bool AnySaveExists() {
    for (uint32_t slot = 0; slot < kSaveSlots; ++slot) {
        File file;
        // Opening is the whole test: a damaged or short state file still counts as a save.
        if (file.OpenRead(SaveStatePath(slot).c_str())) {
            return true;
        }
    }
    return false;
}

bool ReadSaveHeader(uint32_t slot, SaveHeader& header) {
    File file;
    return slot < kSaveSlots && file.OpenRead(SaveStatePath(slot).c_str()) &&
           file.Read(&header, sizeof(header));
}

namespace {

constexpr uint32_t kSlotLineCells = 28;
constexpr uint32_t kPlaceCell = 12;
constexpr uint32_t kPlaceCells = 16;

// Writes up to 16 glyphs of a place name at cell 12, blank-padded to the line's end.
void WritePlace(MenuItem& item, const uint16_t* glyphs, size_t capacity) {
    for (uint32_t c = 0; c < kPlaceCells; ++c) {
        item.glyph[kPlaceCell + c] = kGlyphSpace;
    }
    // A null source leaves the blanks. The two limits guard different ends, kPlaceCells the line
    // and capacity the source; a five-glyph title fills cells 12 to 16 and leaves 17 to 27 blank.
    for (uint32_t c = 0; glyphs != nullptr && c < kPlaceCells && c < capacity; ++c) {
        if (glyphs[c] == kGlyphEnd) {
            break;
        }
        item.glyph[kPlaceCell + c] = glyphs[c];
    }
}

void WriteTwoDigits(MenuItem& item, uint32_t cell, uint16_t value) {
    NumberToGlyphs(&item.glyph[cell], 2, value, 2, false, kGlyphDigitZero);
}

void FillSlotLine(MenuItem& item, const SaveHeader& header, int32_t row, int32_t slot) {
    // Tested first because these values are no time that two digits could show; the sample text
    // replaces the whole line.
    if (header.hour == kSampleSaveTime && header.minute == kSampleSaveTime) {
        SetMenuItem(item, Sjis("＊＊＊＊＊＊サンプルデータ（冒険出発可能）＊＊＊＊＊＊＊"), kAttrNormal,
                    0, row, slot);
        return;
    }
    // Relies on the dashed template already being in the item: the digits cover cells 0-1, 3-4,
    // 6-7 and 9-10, and the separators between them stay.
    item.attr = kAttrNormal;
    WriteTwoDigits(item, 0, header.month);
    WriteTwoDigits(item, 3, header.day);
    WriteTwoDigits(item, 6, header.hour);
    WriteTwoDigits(item, 9, header.minute);
    uint16_t place[kPlaceCells + 1];
    if (header.kind == 0 || header.kind == 1) {
        SjisToGlyphs(Sjis(header.kind == 0 ? "ＴＯＷＮ" : "ドラゴンモード"), kPlaceCells * 2, place,
                     kPlaceCells + 1);
        WritePlace(item, place, kPlaceCells + 1);
    } else if (header.kind - 1u < kScenarioTitles) {
        // Kinds 0 and 1 were named above, so this starts at kind 2, which takes title 1.
        WritePlace(item, ScenarioTitleGlyphs(header.kind - 1u), kScenarioTitleGlyphs);
    } else {
        WritePlace(item, nullptr, 0);  // no such scenario: the place stays blank
    }
}

}  // namespace

// The caller provides room for kSlotMenuItems entries. Item 0 is the heading, so slot n sits in
// item n + 1 on row n + 1 but carries the value n.
void BuildSaveSlotMenu(MenuItem* items, SlotMenu menu) {
    const char* heading = menu == SlotMenu::Load ? "ＬＯＡＤ――――――――――――――――――――――――"
                                                 : "ＳＡＶＥ――――――――――――――――――――――――";
    SetMenuItem(items[0], Sjis(heading), kAttrHeading, 0, 0, kValueNone);
    for (uint32_t slot = 0; slot < kSaveSlots; ++slot) {
        MenuItem& item = items[slot + 1];
        const int32_t row = static_cast<int32_t>(slot + 1);
        // Laid down before the header is read, so a slot without a readable header keeps its
        // dashes and heading attribute.
        SetMenuItem(item, Sjis("－－／－－　－－：－－　－－－－－－－－－－－－－－－－"), kAttrHeading, 0,
                    row, static_cast<int32_t>(slot));
        SaveHeader header;
        if (ReadSaveHeader(slot, header)) {
            FillSlotLine(item, header, row, static_cast<int32_t>(slot));
        }
    }
    std::string cancel = "キャンセル";
    // The word fills five cells; 23 full-width spaces bring the line to 28.
    for (uint32_t c = 5; c < kSlotLineCells; ++c) {
        cancel += "　";
    }
    SetMenuItem(items[11], Sjis(cancel), kAttrHeading, 0, 11, kSlotMenuCancel);
    SetEndItem(items[12]);
}
