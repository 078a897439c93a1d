// The demo's scenarios and what departing needs: three small scenario archives (SCEN006 the
// extra scenario of the list's own row, SCEN007 and SCEN008 the two listed ones: with the
// default settings SCEN001..005 are not listed and the first file found is the extra one), the
// party's character sprites and the magic sheets in TOWNDAT.BIN, and two saved games: slot 0 a
// party that can depart, slot 1 a party whose members lack a shield.
#include <array>
#include <cstdio>
#include <iostream>

#include "DemoFolder.h"
#include "datakit/SaveWriter.h"
#include "datakit/ScriptAsm.h"
#include "datakit/ScenarioWriter.h"
#include "datakit/SheetWriter.h"

namespace {

using datakit::AnimFrameSpec;
using datakit::Corner;
using datakit::MetatileCorners;
using datakit::Sheet;

// Tiles of the demo's tile sheet; stored colours 16.. are entries 0.. of the map palette.
enum Tile : uint16_t { kSky = 0, kGround = 1, kGrass = 2, kWaterA = 3, kWaterB = 4, kHill = 5, kDoor = 6 };
enum Metatile : uint8_t { kMetaSky = 0, kMetaGround = 1, kMetaGrass = 2, kMetaHill = 3, kMetaDoor = 4, kMetaWater = 224 };
constexpr uint16_t kSolid = 0x01;

void FillTile(Sheet& sheet, int tile, uint8_t a, uint8_t b, int stripe) {
    const int x0 = (tile % 16) * 16, y0 = (tile / 16) * 16;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) sheet.At(x0 + x, y0 + y) = ((x + y) / stripe) % 2 == 0 ? a : b;
    }
}

std::vector<uint8_t> TileSheet() {
    Sheet sheet(datakit::kHalfRows, 16);
    FillTile(sheet, kSky, 16, 16, 16);
    FillTile(sheet, kGround, 17, 18, 4);
    FillTile(sheet, kGrass, 19, 17, 8);
    FillTile(sheet, kWaterA, 20, 21, 3);
    FillTile(sheet, kWaterB, 21, 20, 3);
    FillTile(sheet, kHill, 22, 16, 16);
    FillTile(sheet, kDoor, 23, 18, 2);
    return datakit::SheetHalfFile(sheet);
}

std::vector<uint8_t> MapPalette() {
    std::vector<PaletteEntry> p(datakit::kMapPaletteEntries);
    const PaletteEntry used[] = {{110, 160, 230, 0}, {120, 80, 40, 0},  {90, 60, 30, 0},  {60, 170, 60, 0},
                                 {40, 90, 200, 0},   {80, 140, 230, 0}, {90, 130, 90, 0}, {180, 150, 60, 0}};
    for (size_t i = 0; i < std::size(used); ++i) p[i] = used[i];
    return datakit::PaletteFile(p);
}

std::vector<uint8_t> Definitions() {
    std::array<MetatileCorners, 256> defs{};
    auto same = [](uint16_t word) { return MetatileCorners{word, word, word, word}; };
    defs[kMetaSky] = same(Corner(kSky));
    defs[kMetaGround] = same(Corner(kGround, kSolid));
    defs[kMetaGrass] = MetatileCorners{Corner(kGrass, kSolid), Corner(kGround, kSolid), Corner(kGrass, kSolid),
                                       Corner(kGround, kSolid)};
    defs[kMetaHill] = same(Corner(kHill));
    defs[kMetaDoor] = same(Corner(kDoor));
    defs[kMetaWater] = same(Corner(kWaterA, kSolid));
    return datakit::MetatileDefFile(defs);
}

std::vector<uint8_t> Animations() {
    std::array<std::vector<AnimFrameSpec>, 32> records;
    auto frame = [](uint16_t tile) {
        AnimFrameSpec f;
        f.corners = {Corner(tile, kSolid), Corner(tile, kSolid), Corner(tile, kSolid), Corner(tile, kSolid)};
        f.duration = 15;
        return f;
    };
    records[kMetaWater - 224] = {frame(kWaterA), frame(kWaterB)};
    return datakit::AnimDefFile(records);
}

// A map `width` metatiles wide: ground in the two lowest metatile rows with a pond, a door at the
// right end.
std::vector<uint8_t> FrontMap(int width, int pond) {
    std::array<uint8_t, 128 * 15> map{};
    for (int mc = 0; mc < width; ++mc) {
        map[mc * 15 + 13] = (mc >= pond && mc < pond + 3) ? kMetaWater : kMetaGrass;
        map[mc * 15 + 14] = kMetaGround;
    }
    map[(width - 1) * 15 + 12] = kMetaDoor;
    map[(width - 1) * 15 + 11] = kMetaDoor;
    return datakit::MetatileMapFile(map);
}

std::vector<uint8_t> BackMap(int width) {
    std::array<uint8_t, 128 * 15> map{};
    for (int mc = 0; mc < width; ++mc) {
        for (int mr = 9; mr < 13; ++mr) map[mc * 15 + mr] = (mc + mr) % 3 == 0 ? kMetaHill : kMetaSky;
    }
    return datakit::MetatileMapFile(map);
}

datakit::MapMemberSpec MapMember(int width, const std::string& front, const std::string& door, uint16_t music) {
    datakit::MapMemberSpec spec;
    spec.area.width = static_cast<uint8_t>(width);
    spec.area.backWidth = static_cast<uint8_t>(width);
    spec.area.sceneKind = 0;
    spec.area.sceneVariant = 2;
    spec.area.names[0] = "TILES.DAT";
    spec.area.names[2] = front;
    spec.area.names[3] = "BACK.MAP";
    spec.area.names[4] = "DEFS.DAT";
    spec.area.names[5] = "DEFS.DAT";
    spec.area.names[6] = "ANIM.DAT";
    spec.area.names[10] = "MAP.RGB";
    spec.area.music = music;
    datakit::DoorSpec exit;
    exit.column = static_cast<uint8_t>(2 * width - 2);
    exit.row = 22;
    exit.width = 2;
    exit.height = 4;
    exit.targetColumn = 2;
    exit.targetRow = 25;
    exit.target = door;
    spec.doors.push_back(exit);
    datakit::TriggerSpec greeting;
    greeting.column = 10;
    greeting.row = 20;
    greeting.width = 2;
    greeting.height = 6;
    spec.triggers.push_back(greeting);
    // Until the party can walk there by itself, the map's idle script takes it through the door
    // after a few seconds.
    std::string errors;
    datakit::AssembledScript script;
    const std::string source = ".main\nstart:\n    End\nidle:\n    Wait 180\n    GotoMap 2, 25, \"" + door + "\"\n    End\n";
    if (!datakit::AssembleScript(source, script, errors)) std::cerr << "make-demo-data: " << errors << "\n";
    spec.script = script.main;
    spec.idleEntry = script.mainLabels["idle"];
    return spec;
}

struct DemoScenario {
    const char* path;
    const char* title;
    std::vector<std::string> description;
    int width;
};

std::vector<datakit::ArchiveMember> ScenarioMembers(const DemoScenario& s) {
    datakit::ScenInit init;
    init.title = datakit::TextGlyphs(s.title);
    init.description = datakit::DescriptionGlyphs(s.description);
    init.startColumn = 4;
    init.startRow = 25;
    init.startFlags = 0x01;
    init.firstMap = "MAP01.MAP";
    std::vector<uint8_t> items(datakit::kScenarioItems * datakit::kItemBytes, 0);
    datakit::ItemBytes(items, 0).Name("古びた鍵").SlotType(3).RaceMask(15);
    init.items = items;
    std::vector<datakit::ArchiveMember> members;
    auto add = [&](const std::string& name, std::vector<uint8_t> data) {
        members.push_back({name, std::move(data), false, datakit::PackMethod::Token});
    };
    add("SCENINIT.SIN", datakit::ScenInitFile(init));
    add("MAP01.MAP", datakit::MapMemberFile(MapMember(s.width, "FRONT1.MAP", "MAP02.MAP", 0xFFFF)));
    add("MAP02.MAP", datakit::MapMemberFile(MapMember(s.width, "FRONT2.MAP", "TOWN", 0xFFFF)));
    add("FRONT1.MAP", FrontMap(s.width, 8));
    add("FRONT2.MAP", FrontMap(s.width, 14));
    add("BACK.MAP", BackMap(s.width));
    add("DEFS.DAT", Definitions());
    add("ANIM.DAT", Animations());
    add("MAP.RGB", MapPalette());
    members.push_back({"TILES.DAT", TileSheet(), true, datakit::PackMethod::Token});
    return members;
}

// A standing figure in the slot's colours 16..31 for every pose, a sword piece below.
std::vector<uint8_t> CharacterSprites(int portrait) {
    Sheet sprites(datakit::kCharacterRows);
    for (int pose = 0; pose < 8; ++pose) {
        const int x0 = pose * 32;
        sprites.FillRect(x0 + 10, 2, 12, 12, 17);                       // head
        sprites.FillRect(x0 + 8, 14, 16, 20, 18 + portrait % 6);       // body
        sprites.FillRect(x0 + 9 + (pose & 1) * 2, 34, 5, 13, 25);      // legs
        sprites.FillRect(x0 + 18 - (pose & 1) * 2, 34, 5, 13, 25);
        sprites.FillRect(x0 + ((pose & 2) != 0 ? 10 : 18), 6, 3, 3, 16);  // the eye shows the facing
    }
    sprites.FillRect(0, 48, 16, 4, 30);
    sprites.FillRect(16, 52, 16, 4, 30);
    std::vector<PaletteEntry> variants(datakit::kCharacterPaletteEntries);
    for (int v = 0; v < 6; ++v) {
        for (int c = 0; c < 16; ++c) {
            const uint8_t base = static_cast<uint8_t>(40 + c * 13);
            variants[v * 16 + c] = {static_cast<uint8_t>(v == 1 ? base / 2 : base),
                                    static_cast<uint8_t>(v == 2 ? 200 : (base + 60 * (portrait / 12)) % 256),
                                    static_cast<uint8_t>(v == 1 ? 230 : base / 2 + 40), 0};
        }
    }
    return datakit::CharacterFile(sprites, variants);
}

// The town's picture of a scenario: 256 x 256 in the keeper colours 112..159, its 48 entries at
// byte 65,920.
std::vector<uint8_t> ScenarioPicture(int number) {
    std::vector<uint8_t> file(65920 + 48 * 4, 0);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int hill = 150 + ((x * (number + 2)) / 40) % 30;
            file[y * 256 + x] = static_cast<uint8_t>(y < hill ? 112 + y * 16 / hill : 128 + (x + y) % 16);
        }
    }
    for (int i = 0; i < 48; ++i) {
        uint8_t* e = &file[65920 + 4 * i];
        if (i < 16) {
            e[0] = static_cast<uint8_t>(60 + 8 * i);
            e[1] = static_cast<uint8_t>(120 + 6 * i);
            e[2] = 230;
        } else {
            e[0] = static_cast<uint8_t>(40 + 4 * (i - 16));
            e[1] = static_cast<uint8_t>(110 + 5 * (i - 16) + 10 * number);
            e[2] = 50;
        }
    }
    return file;
}

datakit::SaveFile PartySave(bool shields) {
    datakit::SaveFile save = datakit::SampleTownSave();
    save.Header(2024, 4, 1, 10, 30, 0);
    if (shields) {
        for (size_t i : {0u, 1u, 2u, 3u}) save.Roster(i).Item(2).Name("木の盾").SlotType(2).RaceMask(15).Planet(2, 1);
    }
    return save;
}

}  // namespace

bool AddScenarioDemoData(DemoFolder& demo) {
    const DemoScenario scenarios[] = {
        {"SCEN/SCEN006.BIN", "おまけの草原", {"どこまでも続く草原。", "腕試しにどうぞ。"}, 24},
        {"SCEN/SCEN007.BIN", "第０１話：　はじまりの丘", {"町の西の丘に", "不思議な池があるという。", "調べてきてほしい。"}, 30},
        {"SCEN/SCEN008.BIN", "第０２話：　湖のほとり", {"湖のほとりの村から", "便りが途絶えた。"}, 40},
    };
    for (const DemoScenario& s : scenarios) {
        demo.ArchiveMembers(s.path) = ScenarioMembers(s);
        const std::string number = std::string(s.path).substr(9, 3);
        demo.town.push_back({"B_PIC" + number + ".DAT", ScenarioPicture(std::stoi(number)), true, datakit::PackMethod::Token});
    }
    for (int portrait = 0; portrait < 48; ++portrait) {
        char name[16];
        std::snprintf(name, sizeof name, "C_PLAY%d%d.DAT", portrait / 6, portrait % 6);
        demo.town.push_back({name, CharacterSprites(portrait), true, datakit::PackMethod::Token});
    }
    Sheet magic(datakit::kMagicHalfRows);
    magic.FillRect(0, 0, 16, 16, 20);
    std::vector<PaletteEntry> magicPalette(datakit::kMagicPaletteEntries, PaletteEntry{250, 220, 120, 0});
    demo.town.push_back({"C_MAGIC.DAT", datakit::MagicFile(magic, magicPalette), true, datakit::PackMethod::Token});
    demo.town.push_back({"C_MAGIC2.DAT", datakit::Magic2File(Sheet(datakit::kMagicHalfRows)), true,
                         datakit::PackMethod::Token});
    std::string error;
    for (uint32_t slot : {0u, 1u}) {
        if (!PartySave(slot == 0).WriteSlot(demo.folder, slot, &error)) {
            std::cerr << "make-demo-data: save slot " << slot << ": " << error << "\n";
            return false;
        }
    }
    return true;
}
