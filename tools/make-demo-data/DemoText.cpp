// The text subsystem's demo data: TEXTFONT.DAT, the 16x16 font, converted from Debian's Unifont
// so that the demo's Japanese menus and messages are readable. (The frame and status sheets the
// windows draw from come with the field's sheets.)
#include <iostream>
#include <string>

#include "DemoFolder.h"
#include "datakit/FontWriter.h"

namespace {

constexpr const char* kUnifontPaths[] = {
    "/usr/share/unifont/unifont_jp.hex",
    "/usr/share/unifont/unifont.hex",
};

}  // namespace

bool AddTextDemoData(DemoFolder& demo) {
    std::vector<uint8_t> font;
    size_t found = 0;
    std::string error;
    for (const char* path : kUnifontPaths) {
        if (datakit::FontFromUnifontHex(path, font, &found, &error)) {
            return demo.WriteFile("TEXTFONT.DAT", font);
        }
    }
    std::cerr << "make-demo-data: " << error << " (install the unifont package)\n";
    return false;
}
