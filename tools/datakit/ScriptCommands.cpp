// datakit script-asm and script-disasm: scenario scripts as text and as the words the game runs.
#include <ostream>

#include "datakit/Commands.h"
#include "datakit/HostFile.h"
#include "datakit/ScriptAsm.h"

namespace datakit {

// The whole source is assembled in memory before an output file is opened, so a script with errors
// leaves existing files as they were. With two arguments only the main section is written.
int ScriptAsmCommand(const Args& args, std::ostream& /*out*/, std::ostream& err) {
    if (args.size() != 2 && args.size() != 3) {
        err << "usage: datakit script-asm SOURCE MAIN.bin [MESSAGE.bin]\n";
        return kExitUsage;
    }
    std::vector<uint8_t> text;
    std::string error;
    if (!ReadHostFile(args[0], text, &error)) {
        err << "datakit: " << error << "\n";
        return kExitFailed;
    }
    AssembledScript script;
    if (!AssembleScript(std::string(text.begin(), text.end()), script, error)) {
        // The errors are already a list of lines, so they go under the source's name with no
        // newline added.
        err << args[0] << ":\n" << error;
        return kExitFailed;
    }
    if (!WriteHostFile(args[1], script.main, &error) ||
        (args.size() == 3 && !WriteHostFile(args[2], script.message, &error))) {
        err << "datakit: " << error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

// Only raw bytes are loaded and both label maps stay empty, so targets get their names from their
// offsets. Without a second argument the message section is empty.
int ScriptDisasmCommand(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 && args.size() != 2) {
        err << "usage: datakit script-disasm MAIN.bin [MESSAGE.bin]\n";
        return kExitUsage;
    }
    AssembledScript script;
    std::string error;
    if (!ReadHostFile(args[0], script.main, &error) ||
        (args.size() == 2 && !ReadHostFile(args[1], script.message, &error))) {
        err << "datakit: " << error << "\n";
        return kExitFailed;
    }
    out << DisassembleScript(script);
    return kExitOk;
}

}  // namespace datakit
