#pragma once
// The demo game folder that make-demo-data builds. Each part of the game adds what it reads
// through a function `bool Add...DemoData(DemoFolder&)` in a file of its own, listed once in the
// table of MakeDemoData.cpp; the archives are written at the end, loose files at once.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "datakit/ArchiveWriter.h"

struct DemoFolder {
    std::string folder;                          // host path of the program folder being built
    std::vector<datakit::ArchiveMember> town;    // the members of TOWNDAT.BIN
    struct Archive {
        std::string path;                        // relative to the folder, e.g. "SCEN/SCEN001.BIN"
        std::vector<datakit::ArchiveMember> members;
    };
    std::vector<Archive> archives;               // scenario and other archives

    // Writes a loose file (relative path, '/' between folders); false with a message on stderr.
    bool WriteFile(const std::string& relativePath, std::span<const uint8_t> bytes) const;
    // The archive of that relative path, created empty on first use.
    std::vector<datakit::ArchiveMember>& ArchiveMembers(const std::string& relativePath);
};

// The parts, in the order main calls them.
bool AddPlaceholderDemoData(DemoFolder& demo);
bool AddSheetDemoData(DemoFolder& demo);
bool AddSoundDemoData(DemoFolder& demo);  // effects, music pieces, music tables
bool AddTextDemoData(DemoFolder& demo);  // TEXTFONT.DAT from Unifont
bool AddTownDemoData(DemoFolder& demo);  // town and title pictures, portraits, stars, picture font
bool AddFacilityDemoData(DemoFolder& demo);  // the goods around the keepers
bool AddCharacterDemoData(DemoFolder& demo);  // the status marks of the character screens
bool AddOpeningDemoData(DemoFolder& demo);  // the opening's script, picture archives and video
bool AddFieldDemoData(DemoFolder& demo);  // character sprites, spells; tiles and monsters per scenario
bool AddScenarioDemoData(DemoFolder& demo);  // scenarios, their pictures, saved games
bool AddWayBackDemoData(DemoFolder& demo);  // SCEN010: loot handed over and the way home
bool AddWizardDemoData(DemoFolder& demo);  // a saved visitor for the wizard, the elder and the academy
bool AddTownRoadsDemoData(DemoFolder& demo);  // saved rosters for the town's facilities and calendar (slots 5, 6)
bool AddMourningDemoData(DemoFolder& demo);  // a saved roster with dead characters for the revivals
bool AddEndingDemoData(DemoFolder& demo);  // the ending's picture and colours, the scenario SCEN012
bool AddMonsterDemoData(DemoFolder& demo);  // SCEN011: a villager on its path, slimes to fight
bool AddSpellDemoData(DemoFolder& demo);  // spell frame tables, the spell scenario and its save
bool AddRoadsDemoData(DemoFolder& demo);  // SCEN021: herbs, traps, a guest, every spell kind, scene kinds; slots 8, 9
bool AddLookoutDemoData(DemoFolder& demo);  // SCEN020: a camera target past the map's end, an open edge
