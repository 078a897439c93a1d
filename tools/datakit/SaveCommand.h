#pragma once
// datakit save SAVEFILE: prints a saved game as text for a player or a tester.
#include <iosfwd>

#include "datakit/Commands.h"

namespace datakit {

int SaveCommand(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace datakit
