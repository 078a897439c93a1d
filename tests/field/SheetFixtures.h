#pragma once
// Field tests that read sheets from archives in the program folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/ArchiveWriter.h"
#include "field/FieldTestSupport.h"

namespace fieldtest {

class SheetTest : public FieldTest {
protected:
    // Writes an archive of these members into the program folder under `name`.
    void WriteArchive(const std::string& name, const std::vector<datakit::ArchiveMember>& members) {
        std::vector<uint8_t> file = datakit::MakeArchive(members);
        ASSERT_FALSE(file.empty());
        ASSERT_TRUE(Program().Write(name, std::string(file.begin(), file.end())));
    }
};

}  // namespace fieldtest
