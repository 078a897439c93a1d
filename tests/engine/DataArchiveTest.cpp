// The current archive, member loads and their failures, on archives written by the data kit into a
// temporary program folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/DataArchive.h"
#include "engine/Log.h"
#include "platform/Files.h"
#include "datakit/ArchiveWriter.h"
#include "platform/headless/Headless.h"
#include "support/Harness.h"

namespace {

using Bytes = std::vector<uint8_t>;
using datakit::ArchiveDamage;
using datakit::ArchiveMember;
using datakit::PackMethod;
using platform::headless::Fault;

// Takes the characters only, with no terminating NUL, so "raw bytes" becomes 9 bytes.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The current archive is global state of the engine. A test therefore writes its files first, then
// opens one archive, and only then loads members by name from whichever archive was opened last.
class DataArchiveTest : public testsupport::HeadlessTest {
protected:
    // Writes the bytes as they are, which lets a test store a broken archive. A failed ASSERT
    // leaves only this helper; the calling test runs on.
    void WriteArchive(const std::string& relative, const Bytes& file) {
        ASSERT_TRUE(Program().Write(relative, std::string(file.begin(), file.end())));
    }
    // An empty result from the data kit counts as a failure to build the archive, so it is caught
    // here and not mistaken for a fault of the reader.
    void WriteArchive(const std::string& relative, const std::vector<ArchiveMember>& members) {
        Bytes file = datakit::MakeArchive(members);
        ASSERT_FALSE(file.empty());
        WriteArchive(relative, file);
    }
    // Loads into a buffer of `capacity` bytes that starts out filled with 0xEE.
    static bool Load(const char* name, Bytes& into, size_t capacity = 1024, size_t* size = nullptr) {
        // The refill on every call wipes what an earlier load left, so any byte that is not 0xEE
        // afterwards was written by this load. The vector keeps the full capacity, not the
        // member's size.
        into.assign(capacity, 0xEE);
        return LoadArchiveFile(name, into.data(), capacity, size);
    }
    // Cuts a loaded buffer down to the member's part for comparing. The size must not exceed the
    // buffer's, since the end iterator is not checked.
    static Bytes Prefix(const Bytes& bytes, size_t size) { return Bytes(bytes.begin(), bytes.begin() + size); }
    static size_t Boxes() { return platform::headless::MessageBoxes().size(); }
};

TEST_F(DataArchiveTest, LoadsRawAndPackedMembers) {
    Bytes picture(5000);
    // Runs of 37 equal bytes with the values 0 to 4: bytes 0 to 36 are 0, bytes 37 to 73 are 1,
    // and from byte 185 the pattern starts over. This gives both pack methods repetition to work
    // on.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i / 37 % 5);
    WriteArchive("TOWNDAT.BIN", {{"RAW.DAT", Text("raw bytes"), false, PackMethod::Token},
                                 {"TOKEN.DAT", picture, true, PackMethod::Token},
                                 {"FLAG.DAT", picture, true, PackMethod::Flag},
                                 {"EMPTY.DAT", {}, false, PackMethod::Token}});
    ASSERT_TRUE(OpenTownArchive());
    EXPECT_EQ(TownArchiveCurrent, 1u);
    EXPECT_EQ(ArchiveDirectory.count, 4);
    Bytes out;
    size_t size = 0;
    ASSERT_TRUE(Load("RAW.DAT", out, 1024, &size));
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(Prefix(out, 9), Text("raw bytes"));
    // The first byte behind the 9 loaded ones still has its fill value, so the load wrote nothing
    // past the member.
    EXPECT_EQ(out[9], 0xEE);
    for (const char* name : {"TOKEN.DAT", "FLAG.DAT"}) {
        ASSERT_TRUE(Load(name, out, 8000, &size)) << name;
        // The reported size is the unpacked 5000, neither the packed size nor the 8000 bytes of
        // room.
        EXPECT_EQ(size, picture.size());
        EXPECT_EQ(Prefix(out, picture.size()), picture) << name;
    }
    // Nothing has to fit into no room: an empty member loads with a capacity of 0 and is told
    // apart from a missing one by the return value.
    EXPECT_TRUE(Load("EMPTY.DAT", out, 0, &size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(DataArchiveTest, NamesMatchExactlyAndTheFirstDuplicateWins) {
    WriteArchive("TOWNDAT.BIN", {{"A.DAT", Text("first"), false, PackMethod::Token},
                                 {"A.DAT", Text("second"), false, PackMethod::Token},
                                 {"a.dat", Text("lower"), true, PackMethod::Flag}});
    ASSERT_TRUE(OpenTownArchive());
    Bytes out;
    ASSERT_TRUE(Load("A.DAT", out));
    EXPECT_EQ(Prefix(out, 5), Text("first"));
    ASSERT_TRUE(Load("a.dat", out));
    EXPECT_EQ(Prefix(out, 5), Text("lower"));
    // Near misses of "A.DAT": other case, one letter short, a trailing space, empty, and a longer
    // name that begins with it. A comparison by prefix or without regard to case would let one of
    // them through.
    for (const char* missing : {"A.dat", "A.DA", "A.DAT ", "", "A.DAT.LONGER.NAME"}) {
        EXPECT_FALSE(Load(missing, out)) << missing;
        EXPECT_EQ(out, Bytes(1024, 0xEE)) << "destination touched for " << missing;
    }
    EXPECT_EQ(Boxes(), 0u) << "a missing member is no fault of the archive";
}

TEST_F(DataArchiveTest, OpeningReadsADirectoryOnlyWhenTheArchiveChanges) {
    WriteArchive("TOWNDAT.BIN", {{"T.DAT", Text("town"), false, PackMethod::Token}});
    WriteArchive("SCEN/SCEN001.BIN", {{"S.DAT", Text("one"), false, PackMethod::Token}});
    WriteArchive("SCEN/SCEN002.BIN", {{"S.DAT", Text("two"), false, PackMethod::Token}});
    // The number of file opens shows from outside whether a directory came from disk or from
    // memory.
    auto opens = [] { return platform::headless::OpenCount(); };

    ASSERT_TRUE(OpenTownArchive());
    int before = opens();
    EXPECT_TRUE(OpenTownArchive());
    EXPECT_EQ(opens(), before) << "the main archive is current";

    // Both scenario archives name their member S.DAT, so the later loads can tell by the contents
    // which archive they came from.
    EXPECT_EQ(OpenScenarioArchive("SCEN001.BIN"), ScenarioArchiveOpen::Changed);
    EXPECT_EQ(TownArchiveCurrent, 0u);
    before = opens();
    EXPECT_EQ(OpenScenarioArchive("SCEN001.BIN"), ScenarioArchiveOpen::Same);
    EXPECT_EQ(opens(), before) << "the same scenario archive is in memory";

    ASSERT_TRUE(OpenTownArchive());
    before = opens();
    // Same or Changed is decided against the last scenario archive, not against the current one. A
    // caller may thus keep its scenario data after a detour through the main archive.
    EXPECT_EQ(OpenScenarioArchive("SCEN001.BIN"), ScenarioArchiveOpen::Same) << "A, main, A: scenario data still loaded";
    EXPECT_EQ(opens(), before + 1) << "but its directory is read again";
    Bytes out;
    ASSERT_TRUE(Load("S.DAT", out));
    EXPECT_EQ(Prefix(out, 3), Text("one"));

    EXPECT_EQ(OpenScenarioArchive("SCEN002.BIN"), ScenarioArchiveOpen::Changed);
    ASSERT_TRUE(Load("S.DAT", out));
    EXPECT_EQ(Prefix(out, 3), Text("two"));
    EXPECT_STREQ(ArchivePath, "\\SCEN\\SCEN002.BIN");
    EXPECT_STREQ(LastScenarioArchive, "\\SCEN\\SCEN002.BIN");
    EXPECT_FALSE(Load("T.DAT", out)) << "one archive is current at a time";
}

TEST_F(DataArchiveTest, EachLoadOpensTheArchiveOnce) {
    WriteArchive("TOWNDAT.BIN", {{"T.DAT", Text("town"), true, PackMethod::Token}});
    ASSERT_TRUE(OpenTownArchive());
    int before = platform::headless::OpenCount();
    Bytes out;
    ASSERT_TRUE(Load("T.DAT", out));
    ASSERT_TRUE(Load("T.DAT", out));
    // The directory stays in memory after the opening, so a load costs one open for the member's
    // data. A second load of the same member reads it again.
    EXPECT_EQ(platform::headless::OpenCount(), before + 2);
}

TEST_F(DataArchiveTest, ScenarioNamesThatCannotBeKeptAreRefused) {
    WriteArchive("TOWNDAT.BIN", {{"T.DAT", Text("town"), false, PackMethod::Token}});
    ASSERT_TRUE(OpenTownArchive());
    // One long name, and two that carry a folder separator, one of each kind.
    for (const char* name : {"SCEN001.BIN.TOO.LONG", "..\\TOWNDAT.BIN", "X/SCEN001.BIN"}) {
        EXPECT_EQ(OpenScenarioArchive(name), ScenarioArchiveOpen::BadName) << name;
    }
    // A refused name leaves the current archive in place, unlike an unreadable archive, after
    // which none is current.
    EXPECT_EQ(TownArchiveCurrent, 1u) << "nothing changes";
    EXPECT_STREQ(ArchivePath, "\\TOWNDAT.BIN");
    Bytes out;
    EXPECT_TRUE(Load("T.DAT", out));
}

// ---- read failures: retried a few times, then the archive counts as broken

TEST_F(DataArchiveTest, AFewFailedOpensAndReadsAreRetried) {
    WriteArchive("TOWNDAT.BIN", {{"T.DAT", Text("town"), false, PackMethod::Token}});
    // One failure fewer than the attempts allowed, so the last attempt succeeds. The failed opens
    // are counted too.
    platform::headless::InjectFault(Fault::Open, kArchiveReadAttempts - 1);
    ASSERT_TRUE(OpenTownArchive());
    EXPECT_EQ(platform::headless::OpenCount("TOWNDAT"), kArchiveReadAttempts);
    Bytes out;
    // Set only after the archive is open, so that the failures fall on the member's read and not
    // on the directory's.
    platform::headless::InjectFault(Fault::Read, kArchiveReadAttempts - 1);
    EXPECT_TRUE(Load("T.DAT", out));
    EXPECT_EQ(Prefix(out, 4), Text("town"));
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_FALSE(platform::QuitPosted());
}

TEST_F(DataArchiveTest, AMainArchiveThatCannotBeReadEndsTheProgram) {
    // No file was written, so every attempt to open it fails.
    EXPECT_FALSE(OpenTownArchive());
    EXPECT_EQ(platform::headless::OpenCount("TOWNDAT"), kArchiveReadAttempts);
    EXPECT_EQ(TownArchiveCurrent, 0u);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(platform::headless::MessageBoxes()[0].text, "ＴＯＷＮＤＡＴ．ＢＩＮの読み込みに失敗しました。");
    EXPECT_EQ(platform::headless::MessageBoxes()[0].caption, "ヴェルモランド");
    EXPECT_TRUE(platform::QuitPosted());
    EXPECT_EQ(platform::QuitExitCode(), 1);
    // A second failure still returns false but adds no further box.
    EXPECT_FALSE(OpenTownArchive());
    EXPECT_EQ(Boxes(), 1u) << "one box is enough";
}

TEST_F(DataArchiveTest, AMainArchiveMemberThatCannotBeReadEndsTheProgram) {
    WriteArchive("TOWNDAT.BIN", {{"T.DAT", Text("town"), false, PackMethod::Token}});
    ASSERT_TRUE(OpenTownArchive());
    // As many failures as attempts: the directory has been read already, and the member's read
    // uses up its retries.
    platform::headless::InjectFault(Fault::Read, kArchiveReadAttempts);
    Bytes out;
    EXPECT_FALSE(Load("T.DAT", out));
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_TRUE(platform::QuitPosted());
}

TEST_F(DataArchiveTest, AScenarioArchiveThatCannotBeReadReportsAFailedLoad) {
    WriteArchive("TOWNDAT.BIN", {{"T.DAT", Text("town"), false, PackMethod::Token}});
    WriteArchive("SCEN/SCEN001.BIN", {{"S.DAT", Text("one"), false, PackMethod::Token}});
    // The main archive is made current first, to show that a failed switch drops it as well.
    ASSERT_TRUE(OpenTownArchive());
    platform::headless::InjectFault(Fault::Open, kArchiveReadAttempts);
    EXPECT_EQ(OpenScenarioArchive("SCEN001.BIN"), ScenarioArchiveOpen::Unreadable);
    EXPECT_EQ(TownArchiveCurrent, 0u);
    Bytes out;
    EXPECT_FALSE(Load("T.DAT", out)) << "no archive is current after the failure";
    EXPECT_FALSE(Load("S.DAT", out));
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_FALSE(platform::QuitPosted());

    // The fault has passed: both kinds open again.
    EXPECT_EQ(OpenScenarioArchive("SCEN001.BIN"), ScenarioArchiveOpen::Changed);
    ASSERT_TRUE(Load("S.DAT", out));
    // The same failure that ends the program for the main archive costs a scenario archive just
    // this one load.
    platform::headless::InjectFault(Fault::Read, kArchiveReadAttempts);
    EXPECT_FALSE(Load("S.DAT", out));
    EXPECT_EQ(Boxes(), 0u);
    ASSERT_TRUE(OpenTownArchive());
    EXPECT_TRUE(Load("T.DAT", out));
}

// ---- damaged archives

struct DamageCase {
    // Also the last part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    ArchiveDamage damage;
    ArchiveFault fault;
    // The directory entry the check reports, 0 for faults of the directory as a whole.
    uint32_t entry;
};
// GoogleTest finds this by the argument's type, so it has to stay in the namespace of DamageCase;
// without it a failure prints the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Different damages may share a fault: a file that is empty, has one byte or stops inside its
// directory is ShortDirectory each time.
const DamageCase kDamages[] = {
    {"Empty", ArchiveDamage::Empty, ArchiveFault::ShortDirectory, 0},
    {"OneByte", ArchiveDamage::OneByte, ArchiveFault::ShortDirectory, 0},
    {"TruncatedDirectory", ArchiveDamage::TruncatedDirectory, ArchiveFault::ShortDirectory, 0},
    {"TooManyEntries", ArchiveDamage::TooManyEntries, ArchiveFault::TooManyEntries, 0},
    {"NameWithoutNul", ArchiveDamage::NameWithoutNul, ArchiveFault::UnterminatedName, 1},
    {"MemberPastEnd", ArchiveDamage::MemberPastEnd, ArchiveFault::MemberPastEnd, 2},
    {"OffsetPastEnd", ArchiveDamage::OffsetPastEnd, ArchiveFault::MemberPastEnd, 2},
    {"OffsetWraps", ArchiveDamage::OffsetWraps, ArchiveFault::MemberPastEnd, 2},
    {"MemberTooLarge", ArchiveDamage::MemberTooLarge, ArchiveFault::MemberTooLarge, 2},
};

// Every TEST_P below runs once for each row of kDamages: 9 rows and 3 tests make 27 runs.
class DamagedArchiveTest : public DataArchiveTest, public ::testing::WithParamInterface<DamageCase> {};

// Each damaged file differs from a sound one in one way: the check names exactly that.
TEST_P(DamagedArchiveTest, CheckNamesTheFault) {
    Bytes file = datakit::MakeBrokenArchive(GetParam().damage);
    ArchiveDirectoryTable directory;
    ArchiveCheck check = ParseArchiveDirectory(file.data(), file.size(), file.size(), directory);
    EXPECT_EQ(check.fault, GetParam().fault);
    EXPECT_EQ(check.entry, GetParam().entry);
    // A fault at entry 2 also discards the entries before it; a directory is taken whole or not at
    // all.
    EXPECT_EQ(directory.count, 0);
}

// Outlives a single run, so the test clears it before each use.
std::vector<std::string> g_logged;

TEST_P(DamagedArchiveTest, ScenarioArchiveIsRefusedWholeAndTheLogSaysWhy) {
    WriteArchive("SCEN/SCEN003.BIN", datakit::MakeBrokenArchive(GetParam().damage));
    g_logged.clear();
    SetLogSink([](LogChannel, const std::string& line) { g_logged.push_back(line); });
    EXPECT_EQ(OpenScenarioArchive("SCEN003.BIN"), ScenarioArchiveOpen::Unreadable);
    // The sink is taken out before the first ASSERT, which could otherwise leave the test with the
    // sink still set.
    SetLogSink(nullptr);
    ASSERT_FALSE(g_logged.empty());
    // A search with rfind from position 0 can match only at the start, so this tests for a prefix
    // and lets the line go on with details.
    EXPECT_EQ(g_logged[0].rfind(platform::ProgramFolder() + "/SCEN/SCEN003.BIN: " + std::string(ArchiveFaultText(GetParam().fault)), 0), 0u)
        << g_logged[0];
    EXPECT_EQ(ArchiveDirectory.count, 0);
    Bytes out;
    EXPECT_FALSE(Load("FIRST.DAT", out));
    EXPECT_EQ(out, Bytes(1024, 0xEE));
    EXPECT_EQ(Boxes(), 0u);
}

TEST_P(DamagedArchiveTest, MainArchiveEndsTheProgram) {
    WriteArchive("TOWNDAT.BIN", datakit::MakeBrokenArchive(GetParam().damage));
    EXPECT_FALSE(OpenTownArchive());
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_TRUE(platform::QuitPosted());
    // An upper bound only: the file opens without trouble, and whether damaged contents are worth
    // another attempt is left open here.
    EXPECT_LE(platform::headless::OpenCount("TOWNDAT"), kArchiveReadAttempts);
}

INSTANTIATE_TEST_SUITE_P(Archives, DamagedArchiveTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataArchiveTest, DamagedPackedMemberFailsItsLoadOnly) {
    WriteArchive("SCEN/SCEN004.BIN", datakit::MakeBrokenArchive(ArchiveDamage::DamagedPackedData));
    // The directory itself is sound, so the archive opens; the damage shows only when the member
    // is unpacked.
    ASSERT_EQ(OpenScenarioArchive("SCEN004.BIN"), ScenarioArchiveOpen::Changed);
    Bytes out;
    EXPECT_FALSE(Load("SECOND.DAT", out, 300));
    // The failed load leaves the archive current, and its other member is still within reach.
    ASSERT_TRUE(Load("FIRST.DAT", out));
    EXPECT_EQ(Prefix(out, 40), Bytes(40, 0x11));
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(DataArchiveTest, MembersLargerThanTheDestinationAreRefused) {
    Bytes data(300, 0x42);
    WriteArchive("SCEN/SCEN005.BIN", {{"RAW.DAT", data, false, PackMethod::Token},
                                      {"TOKEN.DAT", data, true, PackMethod::Token},
                                      {"FLAG.DAT", data, true, PackMethod::Flag}});
    ASSERT_EQ(OpenScenarioArchive("SCEN005.BIN"), ScenarioArchiveOpen::Changed);
    Bytes out;
    // Each member holds 300 bytes once unpacked, so 299 is one too few and 300 fits exactly. For
    // the packed ones the limit applies to the output, not to the stored size.
    for (const char* name : {"RAW.DAT", "TOKEN.DAT", "FLAG.DAT"}) {
        EXPECT_FALSE(Load(name, out, 299)) << name;
        EXPECT_TRUE(Load(name, out, 300)) << name;
    }
    EXPECT_FALSE(Load("RAW.DAT", out, 299));
    // Asked of the raw member only; what a refused packed member leaves in the buffer is not laid
    // down here.
    EXPECT_EQ(out, Bytes(299, 0xEE)) << "a raw member that does not fit is not copied";
}

// The largest member the staging buffer holds still loads.
TEST_F(DataArchiveTest, AMemberAsLargeAsTheStagingBufferLoads) {
    Bytes data(kArchiveStagingSize);
    // Rises by 4 or 5 a byte (0, 4, 8, 13, 17) and repeats only after 1792 bytes, so a block
    // copied to the wrong place is likely to show.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 / 7);
    WriteArchive("TOWNDAT.BIN", {{"BIG.DAT", data, false, PackMethod::Token}});
    ASSERT_TRUE(OpenTownArchive());
    Bytes out;
    ASSERT_TRUE(Load("BIG.DAT", out, data.size()));
    // A plain comparison, because EXPECT_EQ would try to print both large buffers on a failure.
    EXPECT_TRUE(out == data);
}

}  // namespace
