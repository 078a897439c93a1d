// The lookout's demo scenario, SCEN020: one map of open ground without walls at its ends, whose
// initial script sends the view toward column 200, far past the map's east end (the view stops
// at the last column and the party moves on), and whose west end is the map's own edge.
#include <array>
#include <functional>
#include <string>

#include "DemoArea.h"
#include "DemoFolder.h"
#include "DemoScenario.h"
#include "FieldDemoData.h"
#include "datakit/ScenarioWriter.h"

namespace {

using namespace fielddemo;

constexpr const char* kArchive = "SCEN/SCEN020.BIN";
constexpr const char* kMap = "LOOKOUT.MAP";
constexpr const char* kFrontMapName = "FLDLOOK.DAT";
constexpr int kWidth = 26;  // metatiles: 52 cells, the last scroll column 12

// Ground from edge to edge, a tree and a bush on the way.
std::vector<uint8_t> FrontMap() {
    std::vector<uint8_t> map = GroundFrontLayer();
    PutMetatile(map, 4, 13, kBush);
    PutMetatile(map, 18, 12, kTree);
    PutMetatile(map, 18, 13, kTree);
    return map;
}

datakit::MapMemberSpec LookoutMap() {
    datakit::MapMemberSpec spec = GroundMap(
        kWidth, kFrontMapName, AssembleDemoScript(".main\nstart:\n    SetCameraTarget 200\n    End\nidle:\n    End\n"));
    spec.doors.push_back(GroundDoor(2 * kWidth - 4, "TOWN", 4));
    return spec;
}

// The town's picture of the scenario: a far horizon under a wide sky.
std::vector<uint8_t> Picture() {
    return ScenarioPicture(
        [](int x, int y) { return static_cast<uint8_t>(y < 180 ? 112 + y / 12 : 128 + (x / 8 + y) % 16); },
        [](int i) {
            return std::array<uint8_t, 3>{static_cast<uint8_t>(i < 16 ? 120 + 6 * i : 60 + 2 * i),
                                          static_cast<uint8_t>(i < 16 ? 150 + 5 * i : 100 + 3 * i),
                                          static_cast<uint8_t>(i < 16 ? 235 : 70)};
        });
}

}  // namespace

bool AddLookoutDemoData(DemoFolder& demo) {
    const datakit::ScenInit init =
        GroundStart("第２０話：　見晴らしの丘", {"丘の上から", "東の果てを見渡し、", "西の崖まで歩け。"}, 14, kMap);
    auto& members = demo.ArchiveMembers(kArchive);
    const auto add = std::bind_front(AddPackedMember, std::ref(members));
    add("SCENINIT.SIN", datakit::ScenInitFile(init));
    add(kMap, datakit::MapMemberFile(LookoutMap()));
    add(kFrontMapName, FrontMap());
    demo.town.push_back({"B_PIC020.DAT", Picture(), true, datakit::PackMethod::Token});
    return true;
}
