// make-demo-data OUTDIR: builds a small game folder from the data kit's writers alone.
#include <iostream>
#include <iterator>

#include "DemoFolder.h"
#include "datakit/HostFile.h"

namespace {

using AddDemoData = bool (*)(DemoFolder&);

// One line per part of the game, in this order.
const AddDemoData kParts[] = {
    AddPlaceholderDemoData,
    AddSheetDemoData,
    AddSoundDemoData,
    AddTextDemoData,
    AddTownDemoData,
    AddFacilityDemoData,  // after the town part: it hangs goods around the keepers
    AddCharacterDemoData,
    AddOpeningDemoData,
    AddScenarioDemoData,
    AddWayBackDemoData,
    AddWizardDemoData,
    AddTownRoadsDemoData,
    AddMourningDemoData,
    AddEndingDemoData,
    AddMonsterDemoData,
    AddSpellDemoData,
    AddRoadsDemoData,
    AddLookoutDemoData,
    AddFieldDemoData,  // last: it gives every scenario archive the field's art
};

bool WriteArchive(const DemoFolder& demo, const std::string& relativePath,
                  const std::vector<datakit::ArchiveMember>& members) {
    std::vector<uint8_t> file;
    std::string error;
    if (!datakit::BuildArchive(std::span<const datakit::ArchiveMember>(members), file, &error)) {
        std::cerr << "make-demo-data: " << relativePath << ": " << error << "\n";
        return false;
    }
    return demo.WriteFile(relativePath, file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-demo-data OUTDIR\n";
        return 2;
    }
    DemoFolder demo;
    demo.folder = argv[1];
    for (AddDemoData add : kParts) {
        if (!add(demo)) {
            return 1;
        }
    }
    if (!WriteArchive(demo, "TOWNDAT.BIN", demo.town)) {
        return 1;
    }
    for (const DemoFolder::Archive& archive : demo.archives) {
        if (!WriteArchive(demo, archive.path, archive.members)) {
            return 1;
        }
    }
    return 0;
}
