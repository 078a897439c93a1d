/*
 * Exercises File and GlobalBlock on the headless platform. The file tests put content on disk
 * through platform::ReplaceFile or File itself, then check exact counts, direction, refused opens
 * and an injected read fault. The block tests follow Allocate, Lock, Unlock and Free and check
 * which state survives a failed step. Faults are armed just before the call meant to fail, so the
 * setup before them runs normally.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/File.h"
#include "engine/GlobalBlock.h"
#include "platform/Files.h"
#include "platform/headless/Headless.h"
#include "support/Harness.h"

namespace {

namespace hl = platform::headless;
using testsupport::HeadlessTest;

class FileTest : public HeadlessTest {
protected:
    void WriteBytes(const char* path, const std::string& bytes) {
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on and would
        // fail at its own open.
        ASSERT_TRUE(platform::ReplaceFile(path, bytes.data(), bytes.size()));
    }
};

TEST_F(FileTest, ReadsExactCountsOnly) {
    WriteBytes("DATA.BIN", "0123456789");
    File file;
    ASSERT_TRUE(file.OpenRead("data.bin"));  // the name's case does not matter
    char buffer[16] = {};
    EXPECT_TRUE(file.Read(buffer, 6));
    EXPECT_EQ(std::string(buffer, 6), "012345");
    // 10 bytes asked 4 before the end: 4 come and the read fails.
    std::memset(buffer, 0, sizeof(buffer));
    EXPECT_FALSE(file.Read(buffer, 10));
    EXPECT_EQ(std::string(buffer, 4), "6789");
}

TEST_F(FileTest, SecondOpenIsRefusedAndLeavesTheFirstOpen) {
    WriteBytes("A.BIN", "aaaa");
    WriteBytes("B.BIN", "bbbb");
    File file;
    ASSERT_TRUE(file.OpenRead("A.BIN"));
    EXPECT_FALSE(file.OpenRead("B.BIN"));
    EXPECT_FALSE(file.OpenWrite("C.BIN"));
    char buffer[4];
    ASSERT_TRUE(file.Read(buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "aaaa");
    // The refused OpenWrite must fail before it touches the disk, so no empty C.BIN may be left
    // behind.
    EXPECT_FALSE(platform::FileExists("C.BIN"));
}

TEST_F(FileTest, DirectionIsEnforced) {
    File out;
    ASSERT_TRUE(out.OpenWrite("OUT.BIN"));
    char buffer[4] = {'w', 'x', 'y', 'z'};
    EXPECT_FALSE(out.Read(buffer, 1));
    EXPECT_TRUE(out.Write(buffer, 4));
    out.Close();

    File in;
    ASSERT_TRUE(in.OpenRead("OUT.BIN"));
    EXPECT_FALSE(in.Write(buffer, 1));
    // Offsets from End are negative to go back: 4 bytes minus 2 lands on offset 2, the 'y'.
    ASSERT_TRUE(in.Seek(-2, File::Origin::End));
    ASSERT_TRUE(in.Read(buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "yz");
    EXPECT_EQ(in.Size(), 4);

    File closed;
    EXPECT_FALSE(closed.Read(buffer, 1));
    EXPECT_FALSE(closed.Write(buffer, 1));
    EXPECT_FALSE(closed.Seek(0, File::Origin::Start));
    EXPECT_FALSE(closed.OpenRead("MISSING.BIN"));
}

TEST_F(FileTest, ReadFaultIsReported) {
    WriteBytes("A.BIN", "abcd");
    File file;
    ASSERT_TRUE(file.OpenRead("A.BIN"));
    hl::InjectFault(hl::Fault::Read);
    char buffer[4];
    EXPECT_FALSE(file.Read(buffer, 4));
}

TEST_F(FileTest, BlockLocksDoNotNest) {
    GlobalBlock block;
    EXPECT_EQ(block.Lock(), nullptr);  // no block: nothing changes
    EXPECT_FALSE(block.Locked());

    ASSERT_TRUE(block.Allocate(4096));
    auto* first = static_cast<uint8_t*>(block.Lock());
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 4096; ++i) {
        ASSERT_EQ(first[i], 0) << "blocks start zero-filled";
    }
    // Locking a locked block gives the same pointer and counts nothing, so the one Unlock below is
    // enough to release it.
    EXPECT_EQ(block.Lock(), first);
    block.Unlock();
    EXPECT_FALSE(block.Locked());
    EXPECT_NE(block.Lock(), nullptr);
    block.Unlock();
}

TEST_F(FileTest, ResizeKeepsContentAndAFailedOneKeepsTheOldBlock) {
    GlobalBlock block;
    ASSERT_TRUE(block.Allocate(16));
    std::memcpy(block.Lock(), "0123456789abcdef", 16);
    block.Unlock();

    ASSERT_TRUE(block.Allocate(64));
    auto* bytes = static_cast<uint8_t*>(block.Lock());
    EXPECT_EQ(std::memcmp(bytes, "0123456789abcdef", 16), 0);
    // Byte 40 lies in the part added by growing from 16 to 64, which must be zero like a new
    // block.
    EXPECT_EQ(bytes[40], 0);
    block.Unlock();

    hl::InjectFault(hl::Fault::Allocate);
    EXPECT_FALSE(block.Allocate(1 << 20));
    EXPECT_EQ(block.Size(), 64u);
    // This lock is still held when Free runs; the block must be gone all the same.
    EXPECT_EQ(std::memcmp(block.Lock(), "0123456789abcdef", 16), 0);

    block.Free();
    EXPECT_FALSE(block.Allocated());
    EXPECT_EQ(block.Lock(), nullptr);

    hl::InjectFault(hl::Fault::Allocate);
    GlobalBlock other;
    EXPECT_FALSE(other.Allocate(32));
    EXPECT_FALSE(other.Allocated());
}

}  // namespace
