/*
 * Checks how FindGameDisc picks DiscRoot from the volumes that the headless platform reports. An
 * optical drive whose label matches exactly wins; otherwise the last optical drive is kept, and
 * with no optical drive the root is empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameDisc.h"
#include "platform/headless/Headless.h"
#include "support/Harness.h"

namespace {

namespace hl = platform::headless;
using testsupport::HeadlessTest;

platform::Volume Drive(const char* root, bool optical, const char* label) {
    platform::Volume volume;
    volume.root = root;
    volume.optical = optical;
    // A null label stands for an unreadable one. The text is then left empty, since a std::string
    // must not be built from a null pointer.
    volume.labelReadable = label != nullptr;
    volume.label = label ? label : "";
    return volume;
}

class GameDiscTest : public HeadlessTest {};

TEST_F(GameDiscTest, FindsTheDiscByItsLabel) {
    struct Case {
        const char* what;
        std::vector<platform::Volume> volumes;
        std::string expected;
    };
    // Expected roots end in one slash: it is added to "/media/cd1" and not doubled on
    // "/media/cd0/".
    const Case cases[] = {
        {"disc in the second of two optical drives",
         {Drive("/mnt/a", false, "VELO_CD"), Drive("/media/cd0", true, "MUSIC"),
          Drive("/media/cd1", true, "VELO_CD"), Drive("/media/cd2", true, "OTHER")},
         "/media/cd1/"},
        {"a label differing in case is not the disc: the last optical drive stays",
         {Drive("/media/cd0", true, "velo_cd"), Drive("/media/cd1", true, "DATA")},
         "/media/cd1/"},
        {"an unreadable label is passed over", {Drive("/media/cd0/", true, nullptr)}, "/media/cd0/"},
        {"only a hard disk carries the label", {Drive("/mnt/hd", false, "VELO_CD")}, ""},
        {"no volumes at all", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hl::SetVolumes(c.volumes);
        FindGameDisc();
        EXPECT_EQ(std::string(DiscRoot), c.expected);
    }
}

}  // namespace
