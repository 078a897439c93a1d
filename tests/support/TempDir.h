#pragma once
// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when the object goes.
#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // The host path of a relative name inside the folder ("SAVE/SAVE0.DAT").
    std::string File(const std::string& relative) const;
    // Writes a file (making its folders); false on failure.
    bool Write(const std::string& relative, const std::string& bytes) const;
    bool MakeFolder(const std::string& relative) const;
    // The whole file, or an empty string when it cannot be read.
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // Names in the folder (not recursive), sorted.
    std::vector<std::string> List(const std::string& relative = "") const;

private:
    std::string path_;
};

}  // namespace testsupport
