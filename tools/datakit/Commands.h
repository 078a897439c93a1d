#pragma once
// Subcommands of the `datakit` command. Each takes the words after its name, writes its results
// to `out` and its complaints to `err`, and returns the exit code: 0 done, 1 failed (damaged or
// missing input), 2 wrong usage.
//
// To add one: write `int YourCommand(const Args&, std::ostream&, std::ostream&)` in a file of
// its own, declare it below, and add one line to the table in DatakitMain.cpp.
#include <iosfwd>
#include <string>
#include <vector>

#include "datakit/ArchiveWriter.h"
#include "datakit/Packer.h"

namespace datakit {

using Args = std::vector<std::string>;
using CommandFunction = int (*)(const Args& args, std::ostream& out, std::ostream& err);

struct Command {
    const char* name;
    const char* usage;    // the arguments, e.g. "ARCHIVE MEMBER OUT"
    const char* summary;  // one line
    CommandFunction run;
};

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Runs the command named by args[0] from `commands`; prints the list of commands for a missing or
// unknown name.
int RunCommand(const Command* commands, size_t count, const Args& args, std::ostream& out,
               std::ostream& err);

// Takes "--name VALUE" or "--name=VALUE" out of args. Returns 1 when found, 0 when absent, -1
// when the value is missing.
int TakeOption(Args& args, const std::string& name, std::string& value);

// "token" or "flag".
bool ParsePackMethod(const std::string& text, PackMethod& method);

// Reads an archive for a command, with the game's checks; false after a message on `err`.
bool LoadArchive(const std::string& path, std::vector<StoredMember>& members, std::ostream& err);
// The member of that name as the game finds it (the first of duplicates), or null.
const StoredMember* FindMember(const std::vector<StoredMember>& members, const std::string& name);

// Archives (ArchiveCommands.cpp).
int ListCommand(const Args& args, std::ostream& out, std::ostream& err);
int ExtractCommand(const Args& args, std::ostream& out, std::ostream& err);
int AddCommand(const Args& args, std::ostream& out, std::ostream& err);
// Bare packed streams (PackCommands.cpp).
int PackCommand(const Args& args, std::ostream& out, std::ostream& err);
int UnpackCommand(const Args& args, std::ostream& out, std::ostream& err);

// Scenario archives (ScenarioCommand.cpp).
int ScenarioCommand(const Args& args, std::ostream& out, std::ostream& err);
// Scenario scripts (ScriptCommands.cpp).
int ScriptAsmCommand(const Args& args, std::ostream& out, std::ostream& err);
int ScriptDisasmCommand(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace datakit
