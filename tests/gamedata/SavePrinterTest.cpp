// datakit save: a saved game as text, and damaged saves named as damaged.
#include <gtest/gtest.h>

#include <sstream>

#include "datakit/SaveCommand.h"
#include "datakit/SaveWriter.h"
#include "support/Harness.h"

namespace {

// Writes sample saves into slot 2 of the test's program folder, runs the save command on the
// resulting file and searches its printed text for expected pieces. The tests share one helper
// that returns the exit code and hands back the text, so a failed check can show the whole output.
// Good saves must end in kExitOk; damaged ones must end in kExitFailed and still print what is
// wrong.
class SavePrinterTest : public testsupport::HeadlessTest {
protected:
    // The slot number and the 2 in SAVE2.DAT must stay in step. A failed write is only recorded,
    // so the command still runs afterwards. What goes to err is dropped: messages are matched in
    // text alone.
    int Print(const datakit::SaveFile& save, std::string& out) {
        std::string error;
        EXPECT_TRUE(save.WriteSlot(Program().Path(), 2, &error)) << error;
        std::ostringstream text, err;
        const int code = datakit::SaveCommand({ProgramFile("SAVE/SAVE2.DAT")}, text, err);
        out = text.str();
        return code;
    }
};

TEST_F(SavePrinterTest, PrintsHeaderPartyAndCharacters) {
    std::string out;
    ASSERT_EQ(Print(datakit::SampleTownSave(), out), datakit::kExitOk) << out;
    for (const char* expected :
         {"saved: 1999-02-03 09:05", "place: the town", "SCEN007.BIN (number 7)",
          "roster: 4 characters; party: 2 members, in order 3 0", "roster 0: アラン",
          "FIGHTER, male, job 50 農夫, age 24 (young, lifespan 71), level 3",
          "STR 6 INT -2 PRT 3 MGR 0 VIT 4 DEX 1 KRM 2 (limit 25)",
          "HP 480/500, MP 90/100, GOLD 1200, EXP 3000", "roster 1: ミレーユ", "WIZARD, female",
          "0 weapon  木の杖", "4 carried 薬草袋", "roster 3: エルフィン", "warehouse: 2 items"}) {
        EXPECT_NE(out.find(expected), std::string::npos) << "missing: " << expected << "\n" << out;
    }
}

TEST_F(SavePrinterTest, NamesASampleAndAScenarioSave) {
    std::string out;
    ASSERT_EQ(Print(datakit::ShippedSampleSave(), out), datakit::kExitOk) << out;
    EXPECT_NE(out.find("a sample save"), std::string::npos) << out;

    // One byte is enough for the scenario archive here: the save is still expected to print and
    // end in kExitOk.
    ASSERT_TRUE(Program().Write("SCEN/SCEN007.BIN", "x"));
    ASSERT_EQ(Print(datakit::SampleScenarioSave(), out), datakit::kExitOk) << out;
    EXPECT_NE(out.find("place: scenario 7"), std::string::npos) << out;
    EXPECT_NE(out.find("party member 0: エルフィン"), std::string::npos) << out;
}

TEST_F(SavePrinterTest, NamesWhatIsDamaged) {
    struct Case {
        const char* variant;
        const char* message;
    } cases[] = {
        {"state file one byte short", "DAMAGED: 6735 bytes, not 6736"},
        {"item file one byte short", "DAMAGED: 11007 bytes, not 11008"},
        {"roster count 11", "DAMAGED: roster count 11 (at most 10)"},
        {"job 60", "DAMAGED: roster character 0 has job 60"},
        {"archive name climbing out", "is not SCENnnn.BIN"},
    };
    const std::vector<datakit::DamagedSave> variants = datakit::DamagedVariants(datakit::SampleTownSave());
    for (const Case& c : cases) {
        const datakit::DamagedSave* variant = nullptr;
        for (const datakit::DamagedSave& v : variants) {
            // An unknown name leaves the pointer null, which stops the test before it is
            // dereferenced.
            variant = v.name == c.variant ? &v : variant;
        }
        ASSERT_NE(variant, nullptr) << c.variant;
        std::string out;
        // Print also expects the write to succeed, so a damaged variant must be writable and fail
        // only when read.
        EXPECT_EQ(Print(variant->file, out), datakit::kExitFailed) << c.variant;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.variant << "\n" << out;
    }
}

}  // namespace
