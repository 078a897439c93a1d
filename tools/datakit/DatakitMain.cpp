// The datakit command: inspects and builds the game's data files. Each subcommand is one line of
// the table below; see Commands.h for how to add one.
#include <iostream>
#include <iterator>

#include "datakit/Commands.h"
#include "datakit/SaveCommand.h"

namespace {

const datakit::Command kCommands[] = {
    {"list", "ARCHIVE", "list the members of an archive", datakit::ListCommand},
    {"extract", "ARCHIVE MEMBER OUT", "write a member to a file, unpacked", datakit::ExtractCommand},
    {"add", "ARCHIVE MEMBER FILE [--pack token|flag]",
     "add or replace a member (creates the archive when missing)", datakit::AddCommand},
    {"pack", "--method token|flag IN OUT", "pack a file into a bare stream", datakit::PackCommand},
    {"unpack", "IN OUT", "unpack a bare stream", datakit::UnpackCommand},
    {"save", "SAVEFILE", "print a saved game as text", datakit::SaveCommand},
    {"scenario", "ARCHIVE", "print what a scenario archive holds: start, maps, doors", datakit::ScenarioCommand},
    {"script-asm", "SOURCE MAIN.bin [MESSAGE.bin]", "assemble a scenario script",
     datakit::ScriptAsmCommand},
    {"script-disasm", "MAIN.bin [MESSAGE.bin]", "print a scenario script as text",
     datakit::ScriptDisasmCommand},
};

}  // namespace

int main(int argc, char** argv) {
    datakit::Args args(argv + 1, argv + argc);
    return datakit::RunCommand(kCommands, std::size(kCommands), args, std::cout, std::cerr);
}
