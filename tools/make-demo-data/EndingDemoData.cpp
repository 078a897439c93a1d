// The ending's pictures and the scenario that reaches it. TOWNDAT.BIN gets the ending picture
// (a sunrise over the hills, EDPIC.DAT with EDPIC.RGB) and the credit colours (SFONTM2.RGB); the
// picture font and the star sheet are the title's. SCEN012.BIN, "the road home", has two ways:
// standing still on its first map leads to the second, whose script starts the ending; holding
// right when the first map's wait ends leads to a side road of two maps whose last script
// moves the party into the pond-and-cliff scenario (SCEN009). Save slot 7 is a game saved on the
// first map of the road home, so that the way to the ending does not hang on the scenario list.
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "DemoFolder.h"
#include "DemoArea.h"
#include "FieldDemoData.h"
#include "datakit/SaveWriter.h"
#include "datakit/ScenarioWriter.h"
#include "datakit/ScriptAsm.h"
#include "field/AreaParams.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kMapWidth = 24;  // metatiles
constexpr uint32_t kRoadHomeSlot = 7;
constexpr uint32_t kRoadHome = 12;

struct Colour {
    uint8_t r, g, b;
};

void PutEntry(std::vector<uint8_t>& bytes, Colour c) {
    bytes.insert(bytes.end(), {c.r, c.g, c.b, 0});
}

Colour Mix(Colour a, Colour b, double t) {
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Entries 0..95 the dawn sky from night blue to gold (master 16..111), 96..127 the sun, 128..191
// the hills from dark to light green (master 144..207).
std::vector<uint8_t> PictureColours() {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 96; ++i) {
        const double t = i / 95.0;
        PutEntry(bytes, t < 0.6 ? Mix({10, 16, 60}, {200, 110, 120}, t / 0.6) : Mix({200, 110, 120}, {255, 210, 120}, (t - 0.6) / 0.4));
    }
    for (int i = 0; i < 32; ++i) PutEntry(bytes, Mix({255, 190, 80}, {255, 255, 220}, i / 31.0));
    for (int i = 0; i < 64; ++i) PutEntry(bytes, Mix({10, 40, 20}, {90, 170, 70}, i / 63.0));
    return bytes;
}

std::vector<uint8_t> Picture() {
    std::vector<uint8_t> p(static_cast<size_t>(kScreenW) * kScreenH);
    for (int y = 0; y < kScreenH; ++y) {
        for (int x = 0; x < kScreenW; ++x) {
            const double sunD = std::hypot(x - 320.0, y - 330.0);
            const int far = 300 + static_cast<int>(30 * std::sin(x / 80.0) + 12 * std::sin(x / 27.0));
            const int near = 380 + static_cast<int>(25 * std::sin(x / 110.0 + 2.0));
            uint8_t c = static_cast<uint8_t>(16 + std::min(95, y * 95 / 340));
            if (sunD < 70) c = static_cast<uint8_t>(112 + std::min(31, static_cast<int>((70 - sunD) * 31 / 70)));
            if (y >= far) c = static_cast<uint8_t>(144 + 20 + (x / 40) % 4);
            if (y >= near) c = static_cast<uint8_t>(144 + 40 + std::min(23, (y - near) / 4));
            p[static_cast<size_t>(y) * kScreenW + x] = c;
        }
    }
    return p;
}

// The credit text's 16 colours, top of a glyph to its bottom: white to a pale gold.
std::vector<uint8_t> CreditColours() {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 16; ++i) PutEntry(bytes, Mix({255, 255, 255}, {240, 200, 120}, i / 15.0));
    return bytes;
}

// The town's picture of the scenario: a road under a sunset, in the keeper colours 112..159,
// its 48 entries at byte 65,920.
std::vector<uint8_t> ScenarioPicture() {
    std::vector<uint8_t> file(65920 + 48 * 4, 0);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int road = std::abs(x - 128) < (y - 150) / 2;
            file[static_cast<size_t>(y) * 256 + x] =
                static_cast<uint8_t>(y < 150 ? 112 + y * 16 / 150 : (road ? 144 + (y - 150) * 15 / 106 : 128 + (x + y) % 16));
        }
    }
    std::vector<uint8_t> colours;
    for (int i = 0; i < 16; ++i) PutEntry(colours, Mix({60, 40, 90}, {250, 160, 90}, i / 15.0));
    for (int i = 0; i < 16; ++i) PutEntry(colours, Mix({30, 70, 30}, {80, 140, 60}, i / 15.0));
    for (int i = 0; i < 16; ++i) PutEntry(colours, Mix({110, 90, 60}, {200, 180, 140}, i / 15.0));
    std::copy(colours.begin(), colours.end(), file.begin() + 65920);
    return file;
}

datakit::MapMemberSpec RoadMap(const std::string& script, const std::string& door) {
    datakit::MapMemberSpec spec;
    spec.area = fielddemo::DemoArea(kMapWidth);
    spec.doors.push_back(fielddemo::GroundDoor(2 * kMapWidth - 2, door, 2));
    std::string errors;
    datakit::AssembledScript assembled;
    if (!datakit::AssembleScript(script, assembled, errors)) std::cerr << "make-demo-data: " << errors << "\n";
    spec.script = assembled.main;
    spec.messages = assembled.message;
    spec.idleEntry = assembled.mainLabels["idle"];
    return spec;
}

// The first map: after a while the road goes on, to the side road when right is held then, to
// the broken road when left is.
const char kFirstMap[] =
    ".main\n"
    "start:\n"
    "    End\n"
    "idle:\n"
    "    Wait 120\n"
    "    InputDir\n"
    "    CmpRI R29, 4\n"
    "    Jcc eq, jmp, side\n"
    "    CmpRI R29, 0\n"
    "    Jcc eq, jmp, broken\n"
    "    GotoMap 4, 27, \"MAP02.MAP\"\n"
    "    End\n"
    "side:\n"
    "    GotoMap 4, 27, \"JUMP1.MAP\"\n"
    "    End\n"
    "broken:\n"
    "    GotoMap 4, 27, \"JUMP3.MAP\"\n"
    "    End\n";

// The last map: the party stands at the end of its road, the sky flashes and the ending begins.
const char kLastMap[] =
    ".main\n"
    "start:\n"
    "    End\n"
    "idle:\n"
    "    Wait 90\n"
    "    FlashWhite 2\n"
    "    StartEnding\n"
    "    End\n";

const char kSideRoad[] =
    ".main\n"
    "start:\n"
    "    End\n"
    "idle:\n"
    "    Wait 90\n"
    "    GotoMap 4, 27, \"JUMP2.MAP\"\n"
    "    End\n";

// The side road's end leads into the pond-and-cliff scenario, at its first map's start.
const char kSideRoadEnd[] =
    ".main\n"
    "start:\n"
    "    End\n"
    "idle:\n"
    "    Wait 90\n"
    "    GotoScenario 4, 27, 9, \"WALK1.MAP\"\n"
    "    End\n";

// A second and a half into the broken road, its script tries once to jump into a scenario whose
// archive is damaged (SCEN090): the jump is refused and the party walks on.
const char kBrokenRoad[] =
    ".main\n"
    "start:\n"
    "    End\n"
    "idle:\n"
    "    TimerRead 0\n"
    "    CmpRI R29, 1500\n"
    "    Jcc lt, ret\n"
    "    JFlag 20, 1, 1, ret\n"
    "    SetFlag 20, 1\n"
    "    GotoScenario 4, 27, 90, \"WALK1.MAP\"\n"
    "    End\n";

}  // namespace

bool AddEndingDemoData(DemoFolder& demo) {
    demo.town.push_back({"EDPIC.RGB", PictureColours(), false, datakit::PackMethod::Token});
    demo.town.push_back({"EDPIC.DAT", Picture(), true, datakit::PackMethod::Token});
    demo.town.push_back({"SFONTM2.RGB", CreditColours(), false, datakit::PackMethod::Token});
    demo.town.push_back({"B_PIC012.DAT", ScenarioPicture(), true, datakit::PackMethod::Token});

    datakit::ScenInit init;
    init.title = datakit::TextGlyphs("第０４話：　帰り道");
    init.description = datakit::DescriptionGlyphs({"長い旅の終わりに", "帰り道が続いている。"});
    init.startColumn = 4;
    init.startRow = 27;
    init.startFlags = 0x01;
    init.firstMap = "MAP01.MAP";
    init.items = std::vector<uint8_t>(datakit::kScenarioItems * datakit::kItemBytes, 0);
    std::vector<datakit::ArchiveMember>& members = demo.ArchiveMembers("SCEN/SCEN012.BIN");
    auto add = [&](const std::string& name, std::vector<uint8_t> data) {
        members.push_back({name, std::move(data), false, datakit::PackMethod::Token});
    };
    add("SCENINIT.SIN", datakit::ScenInitFile(init));
    add("MAP01.MAP", datakit::MapMemberFile(RoadMap(kFirstMap, "MAP02.MAP")));
    add("MAP02.MAP", datakit::MapMemberFile(RoadMap(kLastMap, "TOWN")));
    add("JUMP1.MAP", datakit::MapMemberFile(RoadMap(kSideRoad, "JUMP2.MAP")));
    add("JUMP2.MAP", datakit::MapMemberFile(RoadMap(kSideRoadEnd, "TOWN")));
    add("JUMP3.MAP", datakit::MapMemberFile(RoadMap(kBrokenRoad, "TOWN")));
    // Deliberately damaged: its directory ends inside its second entry.
    if (!demo.WriteFile("SCEN/SCEN090.BIN", datakit::MakeBrokenArchive(datakit::ArchiveDamage::TruncatedDirectory))) {
        return false;
    }

    datakit::SaveFile save = datakit::SampleScenarioSave();
    save.Header(2024, 4, 1, 11, 0, kRoadHome + 1).ScrollPos(0).ScrollColumn(0).LastScrollColumn(8).SceneKind(0);
    save.ScenarioArchive("SCEN012.BIN").MapMember("MAP01.MAP").ScenarioNumber(kRoadHome);
    save.Party(0).Word144(4).Word148(27);
    save.Party(1).Word144(0).Word148(0);
    std::string error;
    if (!save.WriteSlot(demo.folder, kRoadHomeSlot, &error)) {
        std::cerr << "make-demo-data: save slot " << kRoadHomeSlot << ": " << error << "\n";
        return false;
    }
    return true;
}
