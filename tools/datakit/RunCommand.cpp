/*
 * Picks a subcommand by its first argument and passes the rest to that entry's run function, whose
 * result becomes the exit code. With no match, the error stream gets the command list built from
 * the same table. Two helpers turn argument text into values.
 */
#include <cstring>
#include <ostream>

#include "datakit/Commands.h"

namespace datakit {

int RunCommand(const Command* commands, size_t count, const Args& args, std::ostream& out,
               std::ostream& err) {
    if (!args.empty()) {
        for (size_t i = 0; i < count; ++i) {
            if (args[0] == commands[i].name) {
                return commands[i].run(Args(args.begin() + 1, args.end()), out, err);
            }
        }
        err << "datakit: unknown command " << args[0] << "\n";
    }
    err << "usage: datakit COMMAND ARGUMENTS\n";
    for (size_t i = 0; i < count; ++i) {
        err << "  datakit " << commands[i].name << " " << commands[i].usage << "\n      "
            << commands[i].summary << "\n";
    }
    return kExitUsage;
}

bool ParsePackMethod(const std::string& text, PackMethod& method) {
    if (text == "token") {
        method = PackMethod::Token;
        return true;
    }
    if (text == "flag") {
        method = PackMethod::Flag;
        return true;
    }
    return false;
}

// Returns 1 when taken, 0 when absent and -1 when the name is the last argument with no value.
// Both --name=value and --name value work: for "out", {a, --out, x, b} gives x and leaves {a, b}.
// One call removes just the first match.
int TakeOption(Args& args, const std::string& name, std::string& value) {
    const std::string flag = "--" + name;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind(flag + "=", 0) == 0) {
            value = args[i].substr(flag.size() + 1);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            return 1;
        }
        if (args[i] == flag) {
            if (i + 1 == args.size()) {
                return -1;
            }
            value = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i + 2));
            return 1;
        }
    }
    return 0;
}

}  // namespace datakit
