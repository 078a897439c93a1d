// The SDL backend's view of the host, from common code: volumes from the mount table, labels
// from udev's link folder, the single-instance lock, and key names.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/common/HostServices.h"
#include "support/Harness.h"

namespace {

using namespace platform;

// Exercises the common host services on inputs the test makes up: a mount table as text, a label
// lookup as a function, and link folders and lock files inside the program folder. No real drive
// or second process is needed. The instance lock is the one piece of state kept between calls, so
// the test that takes it also releases it.
class HostServicesTest : public testsupport::HeadlessTest {};

TEST_F(HostServicesTest, OpticalMountsBecomeVolumesAfterTheDiscFolder) {
    // Mixes the optical types iso9660 and udf with lines that must be passed over: other file
    // systems, a line with too few fields and an empty one. The last line has no line break and
    // must still count. "\\040" is the mount table's octal escape for a space.
    const char* table =
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sr0 /media/cdrom0 iso9660 ro,nosuid 0 0\n"
        "/dev/sr1 /media/My\\040Disc udf ro 0 0\n"
        "garbage\n"
        "\n"
        "/dev/sr2 /mnt/cd3 iso9660 ro 0 0";
    // Knows a label for sr0 only; returning false is what makes the other drives' labels
    // unreadable.
    auto labels = [](const std::string& device, std::string& label) {
        if (device == "/dev/sr0") {
            label = "VELO_CD";
            return true;
        }
        return false;
    };
    std::vector<Volume> volumes = common::VolumesFromMountTable("/srv/disc", table, labels);
    // The disc folder comes first although the table does not mention it, followed by the three
    // optical mounts in table order.
    ASSERT_EQ(volumes.size(), 4u);
    EXPECT_EQ(volumes[0].root, "/srv/disc");
    EXPECT_TRUE(volumes[0].optical && volumes[0].labelReadable);
    EXPECT_EQ(volumes[0].label, "VELO_CD");
    EXPECT_EQ(volumes[1].root, "/media/cdrom0");
    EXPECT_TRUE(volumes[1].labelReadable);
    EXPECT_EQ(volumes[1].label, "VELO_CD");
    EXPECT_EQ(volumes[2].root, "/media/My Disc");
    EXPECT_TRUE(volumes[2].optical);
    EXPECT_FALSE(volumes[2].labelReadable);
    EXPECT_EQ(volumes[3].root, "/mnt/cd3");

    // An empty disc folder adds no volume, and ext4 is not optical, so nothing is left.
    EXPECT_TRUE(common::VolumesFromMountTable("", "/dev/sda1 / ext4 rw 0 0\n", labels).empty());
}

TEST_F(HostServicesTest, LabelsComeFromTheLinkNamingTheDevice) {
    ASSERT_TRUE(Program().Write("dev/sr0", ""));
    ASSERT_TRUE(Program().Write("dev/sr1", ""));
    ASSERT_TRUE(Program().MakeFolder("by-label"));
    // The link targets are relative to by-label, so they lead to the plain files that play the
    // devices. The label is the name of the link whose target is the device asked for.
    ASSERT_EQ(symlink("../dev/sr1", ProgramFile("by-label/OTHER").c_str()), 0);
    // The link's name holds the four characters \x20, udev's way of writing a space, which must
    // come back decoded.
    ASSERT_EQ(symlink("../dev/sr0", ProgramFile("by-label/VELO\\x20CD").c_str()), 0);
    std::string label;
    EXPECT_TRUE(common::LabelFromLinkFolder(ProgramFile("by-label"), ProgramFile("dev/sr0"), label));
    EXPECT_EQ(label, "VELO CD");
    EXPECT_FALSE(common::LabelFromLinkFolder(ProgramFile("by-label"), ProgramFile("dev/sr9"), label));
    EXPECT_FALSE(common::LabelFromLinkFolder(ProgramFile("missing"), ProgramFile("dev/sr0"), label));
}

TEST_F(HostServicesTest, TheInstanceLockRefusesWhileAnotherHolderHasIt) {
    const std::string path = ProgramFile("game.lock");
    int other = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    // flock locks belong to the open file, not to the process, so a second open of the same path
    // conflicts even within this test.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);  // the other instance
    EXPECT_FALSE(common::AcquireInstanceLockAt(path));
    // Closing the only descriptor drops the lock, which lets the next attempt succeed.
    close(other);
    EXPECT_TRUE(common::AcquireInstanceLockAt(path));
    int third = open(path.c_str(), O_RDWR);
    EXPECT_NE(flock(third, LOCK_EX | LOCK_NB), 0);  // now we hold it
    common::ReleaseInstanceLock();
    EXPECT_EQ(flock(third, LOCK_EX | LOCK_NB), 0);
    close(third);
}

TEST_F(HostServicesTest, KeyNamesGoBothWays) {
    // Walks the values up to Count, so two keys sharing a name fail here: the name can lead back
    // to only one of them.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_STREQ(KeyName(Key::Escape), "Esc");
    EXPECT_STREQ(KeyName(Key::Insert), "Ins");
    EXPECT_STREQ(KeyName(Key::KpEnter), "KpEnter");
    EXPECT_STREQ(KeyName(Key::F5), "F5");
    // Names are matched without regard to case; an unknown or null name gives Key::None.
    EXPECT_EQ(KeyFromName("enter"), Key::Enter);
    EXPECT_EQ(KeyFromName("Nothing"), Key::None);
    EXPECT_EQ(KeyFromName(nullptr), Key::None);
}

}  // namespace
