// datakit pack and unpack: bare packed streams.
#include <ostream>

#include "datakit/ArchiveWriter.h"
#include "datakit/Commands.h"
#include "datakit/HostFile.h"

namespace datakit {

// Works on a copy of the arguments, since TakeOption changes the list it is given and the IN and
// OUT paths are counted afterwards.
int PackCommand(const Args& given, std::ostream& /*out*/, std::ostream& err) {
    Args args = given;
    std::string methodText;
    PackMethod method = PackMethod::Token;
    if (TakeOption(args, "method", methodText) != 1 || args.size() != 2 ||
        !ParsePackMethod(methodText, method)) {
        err << "usage: datakit pack --method token|flag IN OUT\n";
        return kExitUsage;
    }
    std::vector<uint8_t> data;
    std::string error;
    // The order of the two tests matters: if the input can't be read, nothing is packed and the
    // output isn't written.
    if (!ReadHostFile(args[0], data, &error) || !WriteHostFile(args[1], Pack(data, method), &error)) {
        err << "datakit: " << error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

int UnpackCommand(const Args& args, std::ostream& /*out*/, std::ostream& err) {
    if (args.size() != 2) {
        err << "usage: datakit unpack IN OUT\n";
        return kExitUsage;
    }
    // Wraps the bare stream as a StoredMember so that MemberData can unpack it. The chain below
    // must fill `stored` first, and a failure at any step skips the write.
    StoredMember stream{args[0], {}, 1};
    std::vector<uint8_t> data;
    std::string error;
    if (!ReadHostFile(args[0], stream.stored, &error) || !MemberData(stream, data, &error) ||
        !WriteHostFile(args[1], data, &error)) {
        err << "datakit: " << error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace datakit
