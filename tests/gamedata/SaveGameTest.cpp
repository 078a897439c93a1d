// Saved games: files built byte by byte load into the right fields and save back identically;
// damaged files are refused with the game unchanged; a failed save keeps the old slot.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "GamedataFixture.h"
#include "datakit/SaveWriter.h"
#include "gamedata/SaveGame.h"

namespace {

// Writes save files made byte by byte into a slot, loads them into the shared Saved and Warehouse
// blocks and compares the fields, or saves the game and compares the files. A slot is a pair:
// SAVEn.DAT holds the SavedState and ITEMn.DAT the WarehouseBlock. Tests of a refused load first
// fill both blocks with a pattern and afterwards look for that pattern untouched. The clock is set
// by hand because a save puts the current time into its header, and the headless platform supplies
// file faults and records message boxes.
class SaveGameTest : public GamedataTest {
protected:
    void SetLocalTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute) {
        platform::LocalTime time{};
        time.year = year;
        time.month = month;
        time.day = day;
        time.hour = hour;
        time.minute = minute;
        platform::headless::SetLocalTime(time);
    }

    void Write(const datakit::SaveFile& save, uint32_t slot) {
        std::string error;
        // A failed ASSERT leaves only this helper, which must return void for it; the calling test
        // runs on.
        ASSERT_TRUE(save.WriteSlot(Program().Path(), slot, &error)) << error;
    }

    std::string Slot(const char* stem, uint32_t slot) const {
        return Program().Read(std::string("SAVE/") + stem + std::to_string(slot) + ".DAT");
    }

    // Program().Read gives a file as a string, so the built bytes are turned into one for the
    // comparison.
    static std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

    // A scenario save loads only when the archive it names is in the SCEN folder. Two zero bytes
    // are enough for the tests here.
    void AddScenarioArchive() { ASSERT_TRUE(Program().Write("SCEN/SCEN007.BIN", std::string(2, '\0'))); }

    // Fills the live blocks with a pattern a refused load must leave alone.
    static void MarkLiveGame() {
        std::memset(&Saved, 0x5A, sizeof(Saved));
        std::memset(&Warehouse, 0xA5, sizeof(Warehouse));
    }
    static bool LiveGameUnchanged() {
        SavedState state;
        WarehouseBlock warehouse;
        std::memset(&state, 0x5A, sizeof(state));
        std::memset(&warehouse, 0xA5, sizeof(warehouse));
        return std::memcmp(&state, &Saved, sizeof(state)) == 0 &&
               std::memcmp(&warehouse, &Warehouse, sizeof(warehouse)) == 0;
    }
};

TEST_F(SaveGameTest, AByteBuiltTownSaveLoadsIntoItsFields) {
    datakit::SaveFile save = datakit::SampleTownSave();
    // Spare and padding bytes get values too: the comparison of whole files at the end then shows
    // that loading and saving carry them through.
    save.Roster(1).Herb(2, 7).Spare141(2, 0x33).Pad422(0x12, 0x34).Cleared(2, 0x80000001u)
        .FightMarks(3).Word148(0x80).ScriptValue(0xCAFE);
    save.Roster(1).Item(5).Name("予備の杖").Spare(9, 8).Spell(1, 2, 3, 4, 5);
    save.Pad6570(0xEE, 0xDD).Unused56(47, 0x77).CommissionYears(9, -4);
    Write(save, 3);
    // The old contents are overwritten first, so a field that the load leaves out cannot hold the
    // right value by chance.
    MarkLiveGame();
    ASSERT_TRUE(LoadGame(3));

    EXPECT_EQ(Saved.header.year, 1999);
    EXPECT_EQ(Saved.header.month, 2);
    EXPECT_EQ(Saved.header.minute, 5);
    EXPECT_EQ(Saved.header.kind, 0);
    EXPECT_EQ(Saved.diagnosticOff, 1);
    // The two highest bits of the low nine are set, 384 in all.
    EXPECT_EQ(Saved.fieldFlags, 3 << 7);
    EXPECT_EQ(Saved.unused56[47], 0x77);
    EXPECT_EQ(Saved.rosterCount, 4u);
    EXPECT_EQ(Saved.partyCount, 2u);
    EXPECT_EQ(Saved.partyIndex[0], 3);
    EXPECT_EQ(Saved.partyIndex[3], -1);
    const CharacterRecord& c = Saved.roster[1];
    EXPECT_EQ(std::u16string(c.name, c.name + NameLength(c)), Glyphs("ミレーユ"));
    // The name has four glyphs, so the end mark stands at index 4.
    EXPECT_EQ(c.name[4], kGlyphEnd);
    EXPECT_EQ(c.rosterIndex, 1u);
    EXPECT_EQ(c.Race(), kRaceWizard);
    EXPECT_TRUE(c.Female());
    EXPECT_EQ(c.age, 31u);
    EXPECT_EQ(c.job, 3u);
    EXPECT_EQ(c.stats[kStatInt], 8);
    EXPECT_EQ(c.stats[kStatStr], -3);
    EXPECT_EQ(c.statMax, 25u);
    EXPECT_EQ(c.hp, 480u);
    EXPECT_EQ(c.maxMp, 100u);
    EXPECT_EQ(c.gold, 1237u);
    EXPECT_EQ(c.magicSlot, 0);
    EXPECT_EQ(c.herbs[2], 7);
    EXPECT_EQ(c.herbs[4], 9);
    EXPECT_EQ(c.spare141[2], 0x33);
    EXPECT_EQ(c.TemplePrayerState(), 0x80u);
    EXPECT_EQ(c.fightMarks, 3u);
    EXPECT_EQ(c.cleared[2], 0x80000001u);
    EXPECT_EQ(c.scriptValue, 0xCAFEu);
    EXPECT_EQ(c.pad422[1], 0x34);
    EXPECT_EQ(c.items[0].magic, 17);
    EXPECT_EQ(c.items[0].raceMask, 10);
    EXPECT_EQ(c.items[0].planets[0], 2);
    EXPECT_EQ(c.items[5].spare32[0], 9);
    EXPECT_EQ(c.items[5].spellMpCost, 5);
    EXPECT_EQ(Saved.roster[2].training, 3u + 32);
    EXPECT_EQ(Saved.roster[2].commissionSlot, 1u);
    EXPECT_EQ(Saved.roster[3].flags, 0x8021u);
    // The party has records of its own beside the roster; the first one names the same roster row,
    // 3, as partyIndex[0].
    EXPECT_EQ(Saved.party[0].rosterIndex, 3u);
    EXPECT_EQ(Saved.commissionItems[0].planets[2], 3);
    EXPECT_EQ(Saved.pad6570[0], 0xEE);
    EXPECT_EQ(Saved.commissionYears[9], -4);
    EXPECT_EQ(Saved.scriptFlags[14], 0x0100);
    EXPECT_EQ(Saved.scriptFlags[31], 0xBEEF);
    EXPECT_STREQ(Saved.scenarioArchive, "SCEN007.BIN");
    EXPECT_STREQ(Saved.mapMember, "MAP01.MAP");
    EXPECT_EQ(Saved.scenarioNumber, 7u);
    EXPECT_EQ(Warehouse.items[0].raceMask, 10);
    EXPECT_EQ(Warehouse.items[255].raceMask, 4);
    EXPECT_EQ(Warehouse.histories[2].generation, 1u);
    EXPECT_EQ(Warehouse.histories[2].kills, 1234u);
    EXPECT_EQ(Warehouse.histories[2].forebearAge, 160u);
    EXPECT_EQ(Warehouse.histories[2].forebearName[0], Glyphs("ゴ")[0]);
    EXPECT_EQ(Warehouse.stockFlags[17], 1u);

    // Saved again at the same minute, both files come out byte for byte.
    SetLocalTime(1999, 2, 3, 9, 5);
    ASSERT_TRUE(SaveGame(5, 0));
    EXPECT_EQ(Slot("SAVE", 5), Bytes(save.state));
    EXPECT_EQ(Slot("ITEM", 5), Bytes(save.items));
}

// The guest has a party record but no row in the roster: his party index is -1 and his record
// carries 10, the value of kGuestRosterIndex. A job of 777 and a portrait of 128 must get through
// the checks of the load and come back unchanged.
TEST_F(SaveGameTest, AScenarioSaveWithTheGuestRoundTrips) {
    AddScenarioArchive();
    datakit::SaveFile save = datakit::SampleScenarioSave();
    save.PartyCount(3).PartyIndex(2, -1);  // the guest joined behind the two members
    save.Party(2).Name("ゲスト").RosterIndex(10).Portrait(128).Job(777).MagicSlot(-1);
    Write(save, 0);
    ASSERT_TRUE(LoadGame(0));
    // The header's kind is the scenario number plus one, and 0 stands for the town, so 8 is
    // scenario 7. The save below passes the same 8.
    EXPECT_EQ(Saved.header.kind, 8);
    EXPECT_EQ(Saved.leader.facing, 4);
    EXPECT_EQ(Saved.followTrail[9].column, 21);
    EXPECT_EQ(Saved.scrollColumn, 20);
    EXPECT_EQ(Saved.party[0].FieldColumn(), 30u);
    EXPECT_EQ(Saved.party[1].ScenarioExp(), 1700u);
    EXPECT_EQ(Saved.party[2].rosterIndex, kGuestRosterIndex);

    SetLocalTime(1999, 12, 31, 23, 59);
    ASSERT_TRUE(SaveGame(1, 8));
    EXPECT_EQ(Slot("SAVE", 1), Bytes(save.state));
    EXPECT_EQ(Slot("ITEM", 1), Bytes(save.items));
}

TEST_F(SaveGameTest, DamagedSavesAreRefusedAndTheGameStaysAsItWas) {
    AddScenarioArchive();
    struct Source {
        const char* name;
        datakit::SaveFile save;
    } sources[] = {{"town", datakit::SampleTownSave()}, {"scenario", datakit::SampleScenarioSave()}};
    for (const Source& source : sources) {
        std::vector<datakit::DamagedSave> variants = datakit::DamagedVariants(source.save);
        // Byte 10 is the low byte of the header's sixth 16-bit value, the kind. It is 0 in a town
        // save, which needs no archive, so this variant is added for the scenario save alone.
        if (source.save.state[10] != 0) {
            datakit::SaveFile noArchive = source.save;
            noArchive.ScenarioArchive("SCEN008.BIN");  // not in the SCEN folder
            variants.push_back({"archive missing", noArchive});
        }
        for (const datakit::DamagedSave& variant : variants) {
            Write(variant.file, 2);
            MarkLiveGame();
            // The boxes pile up over the variants, so the count is taken before each load and must
            // grow by exactly one.
            const size_t boxes = platform::headless::MessageBoxes().size();
            SaveProblem loaded;
            EXPECT_FALSE(LoadGame(2, &loaded)) << source.name << ": " << variant.name;
            EXPECT_TRUE(LiveGameUnchanged()) << source.name << ": " << variant.name;
            EXPECT_EQ(platform::headless::MessageBoxes().size(), boxes + 1) << variant.name;

            // Reading the same slot straight into separate blocks has to find the same fault and
            // detail as the load did, without a message box of its own being part of the check.
            SavedState state;
            WarehouseBlock warehouse;
            SaveProblem problem;
            EXPECT_FALSE(ReadSaveSlot(2, state, warehouse, problem));
            EXPECT_NE(problem.fault, SaveFault::None);
            EXPECT_FALSE(problem.detail.empty());
            EXPECT_EQ(loaded.fault, problem.fault) << "the load keeps what was wrong";
            EXPECT_EQ(loaded.detail, problem.detail);
        }
    }
}

TEST_F(SaveGameTest, EveryGenuineSamplePassesTheChecks) {
    AddScenarioArchive();
    datakit::SaveFile fresh;  // a town save before any character was made
    // The indices are set to -1 because 0 would name the first roster row, and this save has no
    // characters.
    fresh.Header(1999, 1, 1, 0, 0, 0).PartyIndex(0, -1).PartyIndex(1, -1).PartyIndex(2, -1).PartyIndex(3, -1);
    datakit::SaveFile upper = datakit::SampleScenarioSave();
    // The file is SCEN007.BIN, so the name in a save has to be matched without regard to case.
    upper.ScenarioArchive("scen007.bin");
    for (const datakit::SaveFile& save :
         {fresh, datakit::SampleTownSave(), datakit::SampleScenarioSave(), datakit::ShippedSampleSave(), upper}) {
        Write(save, 4);
        EXPECT_TRUE(LoadGame(4));
    }
    EXPECT_TRUE(platform::headless::MessageBoxes().empty());
}

// The state file decides whether a slot is filled. Without it there is nothing to load; with it
// but without an item file the load goes through and the warehouse becomes empty. The warehouse
// still holds the 0xA5 pattern before that load, so the zeros must come from it.
TEST_F(SaveGameTest, MissingFiles) {
    Write(datakit::SampleTownSave(), 6);
    ASSERT_TRUE(Program().Write("SAVE/ITEM7.DAT", Bytes(datakit::SampleTownSave().items)));
    MarkLiveGame();
    EXPECT_FALSE(LoadGame(7));  // an item file alone is not a save
    EXPECT_TRUE(LiveGameUnchanged());
    ASSERT_EQ(platform::headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::headless::MessageBoxes()[0].text, "セーブデータがありません。");

    datakit::SaveFile noItems = datakit::SampleTownSave();
    noItems.writeItems = false;
    Write(noItems, 8);
    ASSERT_TRUE(LoadGame(8));
    const WarehouseBlock empty{};
    EXPECT_EQ(std::memcmp(&Warehouse, &empty, sizeof(empty)), 0);
    EXPECT_EQ(Saved.rosterCount, 4u);
}

TEST_F(SaveGameTest, AFailedReadIsTriedAgainAFewTimes) {
    Write(datakit::SampleTownSave(), 5);
    // Two failed reads are fewer than the load's tries, so it succeeds without the caller
    // noticing.
    platform::headless::InjectFault(platform::headless::Fault::Read, 2);
    EXPECT_TRUE(LoadGame(5));
    EXPECT_EQ(Saved.rosterCount, 4u);

    MarkLiveGame();
    // A hundred faults are more than the load will try, so it gives up and must leave the live
    // game alone.
    platform::headless::InjectFault(platform::headless::Fault::Read, 100);
    EXPECT_FALSE(LoadGame(5));
    EXPECT_TRUE(LiveGameUnchanged());
    SavedState state;
    WarehouseBlock warehouse;
    SaveProblem problem;
    // The faults that the load did not use up make this direct read fail as well, and it names the
    // cause.
    EXPECT_FALSE(ReadSaveSlot(5, state, warehouse, problem));
    EXPECT_EQ(problem.fault, SaveFault::ReadFailed);
}

// Counts above 9 are cut to 9, as 200 and 10 are here, and 9 itself stays. The cap covers all
// rows, also those beyond the roster and party counts, and such a save is not refused.
TEST_F(SaveGameTest, LoadingCapsHerbCounts) {
    datakit::SaveFile save = datakit::SampleTownSave();
    save.Roster(9).Herb(0, 200);  // outside the roster count, still capped
    save.Party(3).Herb(4, 10);
    save.Roster(0).Herb(1, 9);
    Write(save, 0);
    ASSERT_TRUE(LoadGame(0));
    EXPECT_EQ(Saved.roster[9].herbs[0], 9);
    EXPECT_EQ(Saved.party[3].herbs[4], 9);
    EXPECT_EQ(Saved.roster[0].herbs[1], 9);
}

// The first save has to create the folder, since none exists. The header is six 16-bit values in
// the order year, month, day, hour, minute and kind, and the folder holds just the two files of
// the slot afterwards.
TEST_F(SaveGameTest, SavingMakesTheSaveFolder) {
    EXPECT_FALSE(AnySaveExists());
    Saved.rosterCount = 0;
    SetLocalTime(2001, 11, 22, 13, 44);
    ASSERT_TRUE(SaveGame(9, 3));
    EXPECT_TRUE(AnySaveExists());
    const std::string state = Slot("SAVE", 9);
    ASSERT_EQ(state.size(), sizeof(SavedState));
    EXPECT_EQ(Slot("ITEM", 9).size(), sizeof(WarehouseBlock));
    const uint16_t header[6] = {2001, 11, 22, 13, 44, 3};
    EXPECT_EQ(std::memcmp(state.data(), header, sizeof(header)), 0);
    EXPECT_EQ(Program().List("SAVE"), (std::vector<std::string>{"ITEM9.DAT", "SAVE9.DAT"}));
}

// A save first writes two new files and then puts them in place by renaming, with the old pair
// kept until both are in. Whichever step fails, both old files must be back with their old
// contents, because a new state beside old items would be a mixed slot.
TEST_F(SaveGameTest, AFailedSaveKeepsTheOldSlot) {
    datakit::SaveFile old = datakit::SampleTownSave();
    Write(old, 1);
    ASSERT_TRUE(LoadGame(1));
    // One change in each block makes both new files differ from the old ones; otherwise the
    // comparison could not tell which of them is in the slot.
    Saved.roster[0].gold = 99;
    Warehouse.stockFlags[3] = 1;
    using platform::headless::Fault;
    struct Failure {
        const char* name;
        Fault fault;
        // The new files take the first two writes, so 2 lets them through and fails the copy of
        // the old state, and 3 fails the copy of the old items. A rename with 1 fails when one new
        // file is already in place and has to be taken back.
        int after;       // calls of that kind that still succeed
        bool noLinks;    // the file system refuses hard links: the old files are kept as copies
    };
    const Failure failures[] = {
        {"first write", Fault::Write, 0, false},
        {"second write", Fault::Write, 1, false},
        {"first rename", Fault::Rename, 0, false},
        {"second rename", Fault::Rename, 1, false},
        {"second rename, no hard links", Fault::Rename, 1, true},
        {"first rename, no hard links", Fault::Rename, 0, true},
        {"copy of the old state, no hard links", Fault::Write, 2, true},
        {"copy of the old items, no hard links", Fault::Write, 3, true},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        // Two refusals cover both old files, which sends each of them down the way of copying.
        if (f.noLinks) platform::headless::InjectFault(Fault::Link, 2);
        platform::headless::InjectFaultAfter(f.fault, f.after);
        const size_t boxes = platform::headless::MessageBoxes().size();
        EXPECT_FALSE(SaveGame(1, 0));
        EXPECT_EQ(platform::headless::MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(Slot("SAVE", 1), Bytes(old.state));
        EXPECT_EQ(Slot("ITEM", 1), Bytes(old.items));
        // Nothing but the pair may stay behind: new files not yet renamed and kept copies must be
        // gone.
        EXPECT_EQ(Program().List("SAVE"), (std::vector<std::string>{"ITEM1.DAT", "SAVE1.DAT"}));
        // Faults that were not used up are cleared, or they would strike in the next case.
        platform::headless::InjectFault(Fault::Link, 0);
        platform::headless::InjectFault(f.fault, 0);
    }
    // Without hard links a save that meets no other fault goes in whole.
    platform::headless::InjectFault(Fault::Link, 2);
    ASSERT_TRUE(SaveGame(1, 0));
    // Loading again proves the contents: the 99 comes from the state file and the stock flag from
    // the item file.
    ASSERT_TRUE(LoadGame(1));
    EXPECT_EQ(Saved.roster[0].gold, 99u);
    EXPECT_EQ(Warehouse.stockFlags[3], 1u);
}

// A save the file system really refuses (a file where the SAVE folder goes, a folder where the
// slot's file goes) leaves the game's header as the last save made it: the date and kind of the
// refused save are not kept.
TEST_F(SaveGameTest, ARefusedSaveKeepsTheGamesHeader) {
    struct Refusal {
        const char* name;
        const char* path;
        bool folder;  // made as a folder, else as a file
    };
    for (const Refusal& r : {Refusal{"a file where the folder goes", "SAVE", false},
                             Refusal{"a folder where the slot goes", "SAVE/SAVE2.DAT", true}}) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.folder ? Program().MakeFolder(r.path) : Program().Write(r.path, "x"));
        SetLocalTime(2003, 3, 4, 5, 6);
        // Every value differs from the clock and from the kind 0 passed below, so any part of the
        // refused header left in the game would show.
        const SaveHeader loaded{1999, 12, 31, 23, 59, 4};
        Saved.header = loaded;
        const size_t boxes = platform::headless::MessageBoxes().size();
        EXPECT_FALSE(SaveGame(2, 0));
        EXPECT_EQ(platform::headless::MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(std::memcmp(&Saved.header, &loaded, sizeof loaded), 0)
            << Saved.header.year << "-" << Saved.header.month << "-" << Saved.header.day << " kind " << Saved.header.kind;
        std::error_code fault;
        // The obstacle is removed with all it holds, so that the second case can make its own
        // folder and the last save finds the way clear. The error code keeps a failure from being
        // thrown.
        std::filesystem::remove_all(Program().File("SAVE"), fault);
        ASSERT_FALSE(fault);
    }
    // Once the way is clear the same save goes in, and the game takes its date.
    ASSERT_TRUE(SaveGame(2, 0));
    EXPECT_EQ(Saved.header.year, 2003);
    EXPECT_EQ(Saved.header.minute, 6);
    EXPECT_EQ(Saved.header.kind, 0);
}

// Item 0 is the heading, items 1 to 10 are slots 0 to 9, item 11 cancels and item 12 ends the
// list. An item's value is its slot number, so item 4 gives 3. A filled slot has the normal
// attribute, an empty one has dashes and the heading's attribute but still keeps its number.
TEST_F(SaveGameTest, TheSlotMenuShowsDateTimeAndPlace) {
    SetLocalTime(1999, 2, 3, 9, 5);
    ASSERT_TRUE(SaveGame(0, 0));
    // The kinds 0, 1 and 2 give the three forms of place: the town, a scenario with a title and
    // one without.
    ASSERT_TRUE(SaveGame(1, 1));
    ASSERT_TRUE(SaveGame(2, 2));
    Write(datakit::ShippedSampleSave(), 3);
    MenuItem items[kSlotMenuItems];
    BuildSaveSlotMenu(items, SlotMenu::Load);

    EXPECT_EQ(Text(items[0]), Glyphs("ＬＯＡＤ――――――――――――――――――――――――"));
    EXPECT_EQ(items[0].attr, kAttrHeading);
    // A line is month, day, hour and minute, without the year, then the place, filled up with
    // spaces to 28 glyphs.
    auto line = [&](const char* place) {
        std::u16string text = Glyphs("０２／０３　０９：０５　") + Glyphs(place);
        text.resize(28, kGlyphSpace);
        return text;
    };
    EXPECT_EQ(Text(items[1]), line("ＴＯＷＮ"));
    EXPECT_EQ(items[1].attr, kAttrNormal);
    EXPECT_EQ(items[1].value, 0);
    EXPECT_EQ(items[1].y, 2u * 16);
    EXPECT_EQ(Text(items[2]), line("ドラゴンモード"));
    EXPECT_EQ(Text(items[3]), line(""));  // scenario 1 has no title here
    // The shipped sample shows this fixed text in place of a date and a place.
    EXPECT_EQ(Text(items[4]), Glyphs("＊＊＊＊＊＊サンプルデータ（冒険出発可能）＊＊＊＊＊＊＊"));
    EXPECT_EQ(items[4].attr, kAttrNormal);
    EXPECT_EQ(items[4].value, 3);
    EXPECT_EQ(Text(items[5]), Glyphs("－－／－－　－－：－－　－－－－－－－－－－－－－－－－"));
    EXPECT_EQ(items[5].attr, kAttrHeading);
    EXPECT_EQ(items[10].value, 9);
    // Only the word is compared, without what fills up the rest of the line.
    EXPECT_EQ(Text(items[11]).substr(0, 5), Glyphs("キャンセル"));
    EXPECT_EQ(items[11].value, kSlotMenuCancel);
    EXPECT_EQ(items[12].glyph[0], kGlyphEnd);

    BuildSaveSlotMenu(items, SlotMenu::Save);
    EXPECT_EQ(Text(items[0]), Glyphs("ＳＡＶＥ――――――――――――――――――――――――"));
}

TEST_F(SaveGameTest, TheScenarioArchiveIsKeptInTheSavedStateSoThatALoadedGameReopensIt) {
    AddScenarioArchive();
    // The field starts full and without a terminator, so the sixteen bytes compared below show
    // that the rest after the eleven characters of the name is zeroed. Leftover bytes would
    // otherwise go into the save file.
    std::memset(Saved.scenarioArchive, 'x', sizeof Saved.scenarioArchive);
    EXPECT_EQ(OpenSavedScenarioArchive("SCEN007.BIN"), ScenarioArchiveOpen::Changed);
    EXPECT_EQ(std::string(Saved.scenarioArchive, 16), std::string("SCEN007.BIN\0\0\0\0\0", 16));
    // The first name has twenty characters, more than the sixteen bytes compared above; the second
    // leads out of the SCEN folder. Both are turned down before the saved name is touched.
    for (const char* name : {"SCEN001.BIN.TOO.LONG", "..\\TOWNDAT.BIN"}) {
        EXPECT_EQ(OpenSavedScenarioArchive(name), ScenarioArchiveOpen::BadName) << name;
        EXPECT_STREQ(Saved.scenarioArchive, "SCEN007.BIN") << "a refused name is not kept";
    }
}

}  // namespace
