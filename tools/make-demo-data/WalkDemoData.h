#pragma once
// The walking demo's two maps: a pool to jump, a ledge to fall from, a door on to the second map
// and, there, a door home to the town.
#include <vector>

#include "datakit/ArchiveWriter.h"

// WALK1.MAP, WALK2.MAP and their front layer FLDWALK.DAT; the rest of the art is the field's.
std::vector<datakit::ArchiveMember> WalkMapMembers();
