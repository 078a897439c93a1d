// Game paths over the host file system: components found whatever their case, no way out of
// the folder, atomic replacement, wildcard listing and the injected file faults.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "support/Harness.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

// Checks the game-path file calls by acting through them with backslashed, wrongly cased paths and
// then looking at the result through Program() and ProgramFile(), which take the exact host
// spelling, so a slip in case matching shows up as a difference. The fixture lays out a small tree
// of mixed-case names that the listings and replacement tests compare against exactly, so a file
// added there changes their expected results. Faults, the open count and the chosen folders are
// state of the headless backend: a fault is injected just before the call it should hit, and
// hl::Reset() clears what was set.
class FilesTest : public testsupport::HeadlessTest {
protected:
    // The base set-up runs first, since the writes go into the program folder. A failed assertion
    // here ends the set-up and gtest then skips the test body, so no test runs on half a tree.
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(Program().Write("Save/Save0.dat", "old0"));
        ASSERT_TRUE(Program().Write("Save/SAVE1.DAT", "old1"));
        ASSERT_TRUE(Program().Write("SCEN/scen001.bin", "s1"));
        ASSERT_TRUE(Program().Write("SCEN/Scen002.BIN", "s2"));
        ASSERT_TRUE(Program().Write("SCEN/SCEN0003.BIN", "s3"));
        ASSERT_TRUE(Program().Write("SCEN/readme.txt", "r"));
        // A folder among the scenario files. Its name does not end in .bin, so it is the bare
        // "SCEN\\*" pattern in the listing test that shows folders are left out.
        ASSERT_TRUE(Program().MakeFolder("SCEN/scen004.bin.d"));
    }

    // Gives listings a fixed order before they are compared. The order is by byte, capitals before
    // small letters: "SCEN0003.BIN", "Scen002.BIN", "readme.txt", "scen001.bin". Expected lists
    // must be written that way.
    std::vector<std::string> Sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FilesTest, ComponentsAreFoundWhateverTheirCase) {
    struct Case {
        const char* gamePath;
        const char* expected;  // relative to the program folder
    };
    const Case cases[] = {
        {"SAVE\\SAVE0.DAT", "Save/Save0.dat"},
        {"\\scen\\SCEN001.BIN", "SCEN/scen001.bin"},
        {"save\\save1.dat", "Save/SAVE1.DAT"},
        {"save\\New.Dat", "Save/New.Dat"},             // a missing file keeps its case
        {"Nope\\Sub\\X.bin", "Nope/Sub/X.bin"},        // and so do missing folders
        {"SAVE\\\\.\\SAVE0.DAT", "Save/Save0.dat"},    // empty and "." components are dropped
        {"SAVE\\..\\scen\\readme.TXT", "SCEN/readme.txt"},  // ".." that stays inside is fine
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostPath(c.gamePath), ProgramFile(c.expected)) << c.gamePath;
    }
}

TEST_F(FilesTest, PathsThatClimbOutAreRefused) {
    // Each path ends above the program folder. "SAVE\\..\\..\\x" goes one level down and two up,
    // and in "\\..\\etc\\passwd" the leading backslash already stands for the program folder, so a
    // single ".." leaves it.
    for (const char* path : {"..\\x", "SAVE\\..\\..\\x", "\\..\\etc\\passwd", ".."}) {
        // A refused path is reported as an empty string, and the calls that open or replace must
        // turn it down as well.
        EXPECT_EQ(HostPath(path), "") << path;
        EXPECT_EQ(OpenForRead(path), kNoFile) << path;
        EXPECT_EQ(OpenForWrite(path), kNoFile) << path;
        EXPECT_FALSE(ReplaceFile(path, "x", 1)) << path;
    }
}

TEST_F(FilesTest, RelativePathsStartAtTheCurrentFolderAndBackslashAtTheProgramFolder) {
    ASSERT_TRUE(SetCurrentFolder(ProgramFile("SCEN")));
    EXPECT_EQ(HostPath("SCEN001.BIN"), ProgramFile("SCEN/scen001.bin"));
    // The leading backslash sets the current folder aside; taken as relative, this would look for
    // a save folder inside SCEN.
    EXPECT_EQ(HostPath("\\save\\save0.dat"), ProgramFile("Save/Save0.dat"));
    // A volume root is a host path: joined with a game path it is matched the same way.
    EXPECT_EQ(HostPath(ProgramFile("save") + "\\SAVE0.DAT"), ProgramFile("Save/Save0.dat"));
    // A change to a folder that does not exist must fail and leave the earlier current folder in
    // force.
    EXPECT_FALSE(SetCurrentFolder(ProgramFile("missing")));
    EXPECT_EQ(CurrentFolder(), ProgramFile("SCEN"));
}

TEST_F(FilesTest, ReadWriteSeekAndSize) {
    FileHandle out = OpenForWrite("save\\save0.dat");  // truncates the existing file
    ASSERT_NE(out, kNoFile);
    size_t written = 0;
    ASSERT_TRUE(WriteFile(out, "0123456789", 10, written));
    EXPECT_EQ(written, 10u);
    CloseFile(out);
    EXPECT_EQ(Program().Read("Save/Save0.dat"), "0123456789");

    FileHandle in = OpenForRead("SAVE\\SAVE0.DAT");
    ASSERT_NE(in, kNoFile);
    EXPECT_EQ(FileSize(in), 10);
    char buffer[16] = {};
    size_t got = 0;
    // Four back from the end of 10 bytes is offset 6, so the 16-byte read that follows gets only
    // "6789".
    ASSERT_TRUE(SeekFile(in, -4, SeekOrigin::End));
    ASSERT_TRUE(ReadFile(in, buffer, sizeof buffer, got));
    EXPECT_EQ(std::string(buffer, got), "6789");  // a short read at the end is not an error
    // Offset 2 from the start and then one further gives offset 3, hence "34".
    ASSERT_TRUE(SeekFile(in, 2, SeekOrigin::Start));
    ASSERT_TRUE(SeekFile(in, 1, SeekOrigin::Current));
    ASSERT_TRUE(ReadFile(in, buffer, 2, got));
    EXPECT_EQ(std::string(buffer, got), "34");
    CloseFile(in);

    EXPECT_EQ(OpenForRead("SAVE\\MISSING.DAT"), kNoFile);
    EXPECT_EQ(OpenForRead("SAVE"), kNoFile);  // folders are not files
}

TEST_F(FilesTest, InjectedOpenAndReadFaultsAndTheOpenCount) {
    // The count makes the next two opens fail; the third goes through on the same path.
    hl::InjectFault(hl::Fault::Open, 2);
    EXPECT_EQ(OpenForRead("SCEN\\SCEN001.BIN"), kNoFile);
    EXPECT_EQ(OpenForRead("SCEN\\SCEN001.BIN"), kNoFile);
    FileHandle file = OpenForRead("SCEN\\SCEN001.BIN");
    ASSERT_NE(file, kNoFile);
    EXPECT_EQ(OpenForRead("SAVE\\MISSING.DAT"), kNoFile);
    // Two injected failures, one success and one file that is really missing make 4; three of
    // those name SCEN001.
    EXPECT_EQ(hl::OpenCount(), 4);  // failed opens count too
    EXPECT_EQ(hl::OpenCount("SCEN001"), 3);

    hl::InjectFault(hl::Fault::Read);
    char buffer[4];
    // Starts at a value no read here can give, so the zero afterwards shows that a failed read
    // still sets the count.
    size_t got = 99;
    EXPECT_FALSE(ReadFile(file, buffer, 2, got));
    EXPECT_EQ(got, 0u);
    // The fault lasts for one read and does not move the file position: the retry still starts at
    // the first byte.
    EXPECT_TRUE(ReadFile(file, buffer, 2, got));
    EXPECT_EQ(std::string(buffer, got), "s1");
    CloseFile(file);

    hl::Reset();
    EXPECT_EQ(hl::OpenCount(), 0);
}

TEST_F(FilesTest, ReplaceFilesSwapsEveryFileIn) {
    // The first file exists and keeps its spelling on disk; the second is new and takes the
    // spelling it was given.
    ASSERT_TRUE(ReplaceFiles({{"SAVE\\SAVE0.DAT", "new0", 4}, {"save\\save2.dat", "new2", 4}}));
    EXPECT_EQ(Program().Read("Save/Save0.dat"), "new0");
    EXPECT_EQ(Program().Read("Save/save2.dat"), "new2");
    // The exact list also shows that no temporary file stayed behind.
    EXPECT_EQ(Program().List("Save"), (std::vector<std::string>{"SAVE1.DAT", "Save0.dat", "save2.dat"}));
}

// A failure anywhere before the renames must leave both old saves whole and no temporaries.
TEST_F(FilesTest, ReplaceFilesLeavesOldFilesWholeWhenAnythingFailsBeforeTheRenames) {
    const std::string big(100000, 'x');
    struct Case {
        const char* name;
        hl::Fault fault;  // Count: none
        const char* secondPath;
    };
    const Case cases[] = {
        {"open fault", hl::Fault::Open, "SAVE\\SAVE1.DAT"},
        {"write fault", hl::Fault::Write, "SAVE\\SAVE1.DAT"},
        {"rename fault", hl::Fault::Rename, "SAVE\\SAVE1.DAT"},
        {"second folder missing", hl::Fault::Count, "NOFOLDER\\SAVE1.DAT"},
        {"second path refused", hl::Fault::Count, "..\\SAVE1.DAT"},
    };
    // The cases run in the same folder with no clean-up between them, so each one relies on the
    // one before having left both saves as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two cases need no injected fault, because their second path fails by itself.
        if (c.fault != hl::Fault::Count) hl::InjectFault(c.fault);
        // The first entry is valid in every case, so its old file is at stake whenever the second
        // entry fails.
        EXPECT_FALSE(ReplaceFiles({{"SAVE\\SAVE0.DAT", big.data(), big.size()}, {c.secondPath, "new1", 4}}));
        EXPECT_EQ(Program().Read("Save/Save0.dat"), "old0");
        EXPECT_EQ(Program().Read("Save/SAVE1.DAT"), "old1");
        EXPECT_EQ(Program().List("Save"), (std::vector<std::string>{"SAVE1.DAT", "Save0.dat"}));
        // The program folder is listed too: the missing NOFOLDER must not have been created, nor a
        // temporary left there.
        EXPECT_EQ(Program().List(""), (std::vector<std::string>{"SCEN", "Save"}));
    }
}

TEST_F(FilesTest, AFailedRenameLeavesNoTemporaryBehind) {
    ASSERT_TRUE(Program().MakeFolder("Save/SLOT"));  // a folder cannot be replaced by a file
    // The first file can go in before the folder stops the second, so success here would depend on
    // undoing a finished replacement.
    EXPECT_FALSE(ReplaceFiles({{"SAVE\\SAVE0.DAT", "new0", 4}, {"SAVE\\SLOT", "x", 1}}));
    EXPECT_EQ(Program().List("Save"), (std::vector<std::string>{"SAVE1.DAT", "SLOT", "Save0.dat"}));
    EXPECT_EQ(Program().Read("Save/Save0.dat"), "old0") << "the file already replaced is put back";
}

TEST_F(FilesTest, APairIsReplacedWholeOrNotAtAll) {
    // The second rename fails after the first went through: the first old file comes back.
    platform::headless::InjectFaultAfter(platform::headless::Fault::Rename, 1);
    // One rename is let through and the next one fails.
    EXPECT_FALSE(ReplaceFiles({{"SAVE\\SAVE0.DAT", "new0", 4}, {"SAVE\\SAVE1.DAT", "new1", 4}}));
    EXPECT_EQ(Program().Read("Save/Save0.dat"), "old0");
    EXPECT_EQ(Program().Read("Save/SAVE1.DAT"), "old1");
    EXPECT_EQ(Program().List("Save"), (std::vector<std::string>{"SAVE1.DAT", "Save0.dat"}));

    // A new file without a predecessor is taken away again.
    platform::headless::InjectFaultAfter(platform::headless::Fault::Rename, 1);
    // SAVE2.DAT has no old content to restore, so undoing it means deleting it; otherwise it would
    // appear in the list below.
    EXPECT_FALSE(ReplaceFiles({{"SAVE\\SAVE2.DAT", "new2", 4}, {"SAVE\\SAVE1.DAT", "new1", 4}}));
    EXPECT_EQ(Program().List("Save"), (std::vector<std::string>{"SAVE1.DAT", "Save0.dat"}));

    // Without a fault both go in and nothing is left beside them.
    EXPECT_TRUE(ReplaceFiles({{"SAVE\\SAVE0.DAT", "new0", 4}, {"SAVE\\SAVE1.DAT", "new1", 4}}));
    EXPECT_EQ(Program().Read("Save/Save0.dat"), "new0");
    EXPECT_EQ(Program().Read("Save/SAVE1.DAT"), "new1");
    EXPECT_EQ(Program().List("Save"), (std::vector<std::string>{"SAVE1.DAT", "Save0.dat"}));
}

TEST_F(FilesTest, ListFilesMatchesWildcardsWithoutRegardToCase) {
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"scen\\SCEN???.BIN", {"Scen002.BIN", "scen001.bin"}},
        {"SCEN\\*.bin", {"SCEN0003.BIN", "Scen002.BIN", "scen001.bin"}},  // not the folder
        {"SCEN\\*", {"SCEN0003.BIN", "Scen002.BIN", "readme.txt", "scen001.bin"}},
        {"\\Save\\save?.dat", {"SAVE1.DAT", "Save0.dat"}},
        {"SCEN\\*0*3*", {"SCEN0003.BIN"}},
        {"SCEN\\readme.txt", {"readme.txt"}},
        {"MISSING\\*", {}},
        {"SCEN\\*.DAT", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Sorted(ListFiles(c.pattern)), c.names) << c.pattern;
}

TEST_F(FilesTest, FoldersAndExistence) {
    EXPECT_TRUE(FileExists("save\\save0.dat"));
    EXPECT_FALSE(FileExists("SAVE"));
    EXPECT_TRUE(DirectoryExists("save"));
    EXPECT_FALSE(DirectoryExists("SAVE\\SAVE0.DAT"));
    EXPECT_TRUE(MakeDirectory("SNAP"));
    EXPECT_TRUE(MakeDirectory("snap"));  // already there, in another case
    // A single SNAP shows that the second call found the existing folder and did not make a "snap"
    // beside it.
    EXPECT_EQ(Program().List(""), (std::vector<std::string>{"SCEN", "SNAP", "Save"}));
    // Removal matches case like the other calls, and a second attempt fails because the file is
    // gone.
    EXPECT_TRUE(RemoveFile("SAVE\\save1.dat"));
    EXPECT_FALSE(RemoveFile("SAVE\\save1.dat"));
    EXPECT_FALSE(Program().Exists("Save/SAVE1.DAT"));
}

TEST_F(FilesTest, ProgramFolderComesFromTheEnvironmentWhenSet) {
    hl::Reset();  // forget the folder the fixture set
    setenv("VELMORAND_DIR", ProgramFile("SCEN").c_str(), 1);
    EXPECT_EQ(ProgramFolder(), ProgramFile("SCEN"));
    unsetenv("VELMORAND_DIR");
    // The folder is forgotten again, so that the next call works it out without the variable.
    hl::Reset();
    char exe[4096] = {};
    // readlink does not write a terminating zero; the zeroed buffer and the byte held back supply
    // it.
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    std::string exeFolder(exe);
    // Cuts at the last slash, which drops the program's own name: "/a/b/tests" becomes "/a/b".
    exeFolder.resize(exeFolder.rfind('/'));
    EXPECT_EQ(ProgramFolder(), exeFolder);
}

TEST_F(FilesTest, MemoryBlocksAreZeroedAndTheAllocateFaultFails) {
    auto* block = static_cast<uint8_t*>(AllocateMemory(16));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(std::all_of(block, block + 16, [](uint8_t b) { return b == 0; }));
    // A non-zero fill lets the checks after growing tell the 16 kept bytes from the 4080 new ones,
    // which must be zero.
    memset(block, 7, 16);
    hl::InjectFault(hl::Fault::Allocate);
    EXPECT_EQ(ResizeMemory(block, 16, 64), nullptr);  // the old block stays valid
    EXPECT_EQ(block[15], 7);
    auto* grown = static_cast<uint8_t*>(ResizeMemory(block, 16, 4096));
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(std::all_of(grown, grown + 16, [](uint8_t b) { return b == 7; }));
    EXPECT_TRUE(std::all_of(grown + 16, grown + 4096, [](uint8_t b) { return b == 0; }));
    // After a successful resize only the new pointer is freed; the old one must not be used again.
    FreeMemory(grown);
    hl::InjectFault(hl::Fault::Allocate);
    EXPECT_EQ(AllocateMemory(8), nullptr);
    void* later = AllocateMemory(8);
    EXPECT_NE(later, nullptr);
    FreeMemory(later);
}

}  // namespace
