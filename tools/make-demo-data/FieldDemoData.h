#pragma once
// The field's demo art: map tiles, metatiles and their animation, a demo map of each layer,
// monster sprites, the party's character sprites and the spell sheet. The scenario members
// (FieldMemberNames) go into every scenario archive of the demo folder; name them in a map's
// AreaParams slots to use them. The character files and the spell sheet go into TOWNDAT.BIN.
#include <cstdint>
#include <vector>

#include "datakit/ArchiveWriter.h"

namespace fielddemo {

// Members of a scenario archive, by AreaParams slot.
inline constexpr const char* kTileSheetLow = "FLDTILE0.DAT";   // slot 0; slot 1 may be "NULL"
inline constexpr const char* kFrontMap = "FLDFMAP.DAT";        // slot 2: a demo front layer
inline constexpr const char* kBackMap = "FLDBMAP.DAT";         // slot 3: a demo back layer
inline constexpr const char* kFrontDefs = "FLDFDEF.DAT";       // slot 4
inline constexpr const char* kBackDefs = "FLDBDEF.DAT";        // slot 5
inline constexpr const char* kFrontAnims = "FLDFANM.DAT";      // slot 6
inline constexpr const char* kBackAnims = "FLDBANM.DAT";       // slot 7
inline constexpr const char* kObjectSheetLow = "FLDOBJ0.DAT";  // slot 8; slot 9 may be "NULL"
inline constexpr const char* kMapPalette = "FLDMAP.PAL";       // slot 10
inline constexpr const char* kObjectPalette = "FLDOBJ.PAL";    // slot 11

// Front metatiles (the demo front map uses them all; flags in the corner words).
enum FrontMetatile : uint8_t {
    kAir = 0,        // nothing: the back layer shows
    kGround = 1,     // grass on earth, solid
    kEarth = 2,      // solid
    kWall = 3,       // stone bricks, solid
    kPlatform = 4,   // a plank to stand on and drop through (top cells)
    kSpikes = 5,     // a hazard (bottom cells)
    kTree = 6,       // a trunk that covers whoever passes (cover cells)
    kBush = 7,       // leaves drawn in front of sprites (foreground pixels)
    kWater = 224,    // animated: four frames of waves
};
// Back metatiles.
enum BackMetatile : uint8_t {
    kSky = 0,
    kSkyLow = 1,
    kCloud = 2,
    kMountainPeak = 3,
    kMountain = 4,
    kHill = 5,
    kStars = 224,    // animated: twinkling
};

// Object sheet cells: a 1 x 1 slime in two frames from cell 0, a 2 x 1 bat in two frames from
// cell 2, a 2 x 2 golem from cell 32 (frames at 32 and 34).
inline constexpr int kSlimeCell = 0;
inline constexpr int kBatCell = 2;
inline constexpr int kGolemCell = 32;

// The members above, for one scenario archive.
std::vector<datakit::ArchiveMember> ScenarioMembers();
// The TOWNDAT.BIN members: the 48 character files C_PLAY00..75.DAT, C_MAGIC.DAT, C_MAGIC2.DAT.
std::vector<datakit::ArchiveMember> TownMembers();

}  // namespace fielddemo
