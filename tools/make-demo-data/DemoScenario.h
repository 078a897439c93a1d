#pragma once
// What the demo's small side-view scenarios share: a front layer of open ground, the map spec
// over the field's demo art with its assembled script, monsters placed on a map, the
// scenario's start on the ground, its members packed as the game's archives pack them, and the
// town's picture of the scenario.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datakit/ArchiveWriter.h"
#include "datakit/ScenarioWriter.h"
#include "datakit/ScriptAsm.h"

namespace fielddemo {

// The ground row every demo scenario walks on: metatile row 14, cells 28 and 29; the party
// stands on cell row 27.
inline constexpr int kGroundMetatileRow = 14;
inline constexpr uint8_t kGroundCellRow = 27;

// A whole front layer (128 x 15 metatiles, column after column) of air over ground on the
// ground row from edge to edge.
std::vector<uint8_t> GroundFrontLayer();
void PutMetatile(std::vector<uint8_t>& layer, int column, int row, uint8_t metatile);
// Walls five metatiles high on the ground at both ends of a map `width` metatiles wide.
void PutEndWalls(std::vector<uint8_t>& layer, int width);

// `source` assembled; a fault is told on stderr (the part's data then lacks that script).
datakit::AssembledScript AssembleDemoScript(const std::string& source);

// A map `width` metatiles wide in the demo art on the front layer `frontLayer`, run by `script`
// (its "idle" label the idle entry).
datakit::MapMemberSpec GroundMap(int width, const char* frontLayer, const datakit::AssembledScript& script);

// A monster of object type `type` standing at (column, row); `actorFlags` adds to the monster's
// own flag.
datakit::ObjectInitSpec MonsterAt(int column, int row, int type, uint16_t actorFlags = 0);

// A scenario that starts on the ground at `startColumn` of `firstMap`.
datakit::ScenInit GroundStart(const std::string& title, const std::vector<std::string>& description, int startColumn,
                              const char* firstMap);

// Adds a member packed by tokens, as the scenario archives hold their members.
void AddPackedMember(std::vector<datakit::ArchiveMember>& members, const std::string& name, std::vector<uint8_t> data);

// The town's picture of a scenario, B_PICnnn.DAT: 256 x 256 pixels of `pixel(x, y)` in the
// keeper colours 112..159, and those 48 colours, `colour(i)` red, green and blue, at byte 65,920.
std::vector<uint8_t> ScenarioPicture(const std::function<uint8_t(int x, int y)>& pixel,
                                     const std::function<std::array<uint8_t, 3>(int i)>& colour);

}  // namespace fielddemo
