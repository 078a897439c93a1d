// The field's demo art makes each layer visible: built into a field map the way a map build
// places metatiles, the sky and mountains show through the front layer's air, a tree trunk hides
// a monster, a bush's leaves pass in front of it, and the water is animated.
#include <cstdint>
#include <cstring>
#include <vector>

#include "field/RenderFixture.h"
#include "field/Sheets.h"
// The art itself, as make-demo-data writes it.
#include "make-demo-data/FieldDemoData.cpp"

namespace fieldtest {
namespace {

const std::vector<uint8_t>& Member(const std::vector<datakit::ArchiveMember>& members, const char* name) {
    for (const auto& m : members) {
        if (m.name == name) return m.data;
    }
    static const std::vector<uint8_t> none;
    return none;
}

class DemoArtTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        members_ = fielddemo::ScenarioMembers();
        ASSERT_TRUE(InstallTileSheet(Member(members_, fielddemo::kTileSheetLow).data(), 0));
        ASSERT_TRUE(InstallObjectSheet(Member(members_, fielddemo::kObjectSheetLow).data(), 0));
        std::memcpy(Sheet(FieldBlock::FrontMetatileDefs), Member(members_, fielddemo::kFrontDefs).data(), 2048);
        std::memcpy(Sheet(FieldBlock::BackMetatileDefs), Member(members_, fielddemo::kBackDefs).data(), 2048);
        // The foreground flags of the tiles, as the map build derives them.
        const uint8_t* fg = Sheet(FieldBlock::ForegroundSheet);
        uint16_t* flags = BlockAs<uint16_t>(FieldBlock::ForegroundFlags);
        for (int t = 0; t < 1024; ++t) {
            flags[t] = 0;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    if (fg[((t / 16) * 16 + y) * 256 + (t % 16) * 16 + x] != 248) flags[t] = kCellForeground;
                }
            }
        }
        const std::vector<uint8_t>& front = Member(members_, fielddemo::kFrontMap);
        const std::vector<uint8_t>& back = Member(members_, fielddemo::kBackMap);
        for (int mc = 0; mc < 128; ++mc) {
            for (int mr = 0; mr < 15; ++mr) {
                Map().SetFrontMetatile(mc, mr, front[static_cast<size_t>(mc * 15 + mr)]);
                Map().SetBackMetatile(mc, mr, back[static_cast<size_t>(mc * 15 + mr)]);
            }
        }
        Map().ResetScreenMasks();
        std::fill(Mask(FieldBlock::WindowOwnerMask), Mask(FieldBlock::WindowOwnerMask) + kScreenCells, kNoWindow);
    }
    // The first map column at metatile row mr that holds metatile m.
    int ColumnOf(const char* member, int mr, uint8_t m) {
        const std::vector<uint8_t>& map = Member(members_, member);
        for (int mc = 0; mc < 128; ++mc) {
            if (map[static_cast<size_t>(mc * 15 + mr)] == m) return 2 * mc;
        }
        return -1;
    }
    std::vector<datakit::ArchiveMember> members_;
};

TEST_F(DemoArtTest, EveryLayerShows) {
    Map().DrawBackLayer();
    Map().DrawFieldFrame();
    std::vector<uint8_t> page = Page();
    // Air on the front layer: the back layer's sky, in the map's colours (128..207).
    const int sky = page[8 * 640 + 100];
    EXPECT_GE(sky, 128);
    EXPECT_LT(sky, 208);
    EXPECT_EQ(sky, Layer(DisplaySurfaces.BackLayerSurface)[8 * 640 + 100]);
    // Ground at the bottom rows: front tiles.
    EXPECT_EQ(Front()[3 * 30 + 28].flags & kCellSolid, kCellSolid);

    // A monster in front of a tree is hidden by its trunk; one at a bush shows behind leaves.
    const int tree = ColumnOf(fielddemo::kFrontMap, 13, fielddemo::kTree);
    const int bush = ColumnOf(fielddemo::kFrontMap, 13, fielddemo::kBush);
    ASSERT_GE(tree, 0);
    ASSERT_GE(bush, 0);
    PlaceObject(136, 16 * tree, 16 * 26, fielddemo::kSlimeCell, 1, 1);
    PlaceObject(137, 16 * bush, 16 * 26, fielddemo::kSlimeCell, 1, 1);
    PlaceObject(138, 16 * (tree + 6), 16 * 26, fielddemo::kSlimeCell, 1, 1);
    Map().DrawFieldFrame();
    page = Page();
    const std::vector<uint8_t> objects(Sheet(FieldBlock::ObjectSheet), Sheet(FieldBlock::ObjectSheet) + 256 * 16);
    auto slimePixelShows = [&](int column) {
        int shown = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const uint8_t p = objects[static_cast<size_t>(y * 256 + x)];
                if (p != 248 && page[static_cast<size_t>((16 * 26 + y) * 640 + 16 * column + x)] == p) ++shown;
            }
        }
        return shown;
    };
    EXPECT_GT(slimePixelShows(tree + 6), 40);
    EXPECT_EQ(slimePixelShows(tree), 0);
    const int behindLeaves = slimePixelShows(bush);
    EXPECT_GT(behindLeaves, 0);
    EXPECT_LT(behindLeaves, slimePixelShows(tree + 6));
}

TEST_F(DemoArtTest, WaterAndStarsAreAnimated) {
    for (const char* member : {fielddemo::kFrontAnims, fielddemo::kBackAnims}) {
        const std::vector<uint8_t>& anims = Member(members_, member);
        ASSERT_EQ(anims.size(), 3072u);
        const uint8_t* record = anims.data() + 0 * 96;  // metatile 224
        const uint16_t frame0 = static_cast<uint16_t>(record[0] | record[1] << 8);
        const uint16_t frame1 = static_cast<uint16_t>(record[12] | record[13] << 8);
        EXPECT_NE(frame0, frame1) << member;
        EXPECT_NE(record[8] | record[9] << 8, 0xFFFF) << member;       // frame 0 shows
        EXPECT_EQ(anims[96 + 8] | anims[96 + 9] << 8, 0xFFFF) << member;  // metatile 225 is still
    }
    EXPECT_GE(ColumnOf(fielddemo::kFrontMap, 14, fielddemo::kWater), 0);
}

}  // namespace
}  // namespace fieldtest
