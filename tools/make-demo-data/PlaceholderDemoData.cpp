// Placeholder members of TOWNDAT.BIN, one of each storage kind, until the parts that read the
// archive add their real members.
#include <string>

#include "DemoFolder.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

bool AddPlaceholderDemoData(DemoFolder& demo) {
    const std::string note = "Velmorand demo data, made by make-demo-data.\n";
    std::string repeated;
    for (int i = 0; i < 64; ++i) {
        repeated += note;
    }
    demo.town.push_back({"README.TXT", Bytes(note), false, datakit::PackMethod::Token});
    demo.town.push_back({"PLACEHT.DAT", Bytes(repeated), true, datakit::PackMethod::Token});
    demo.town.push_back({"PLACEHF.DAT", Bytes(repeated), true, datakit::PackMethod::Flag});
    return true;
}
