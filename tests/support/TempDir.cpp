/*
 * Owns a uniquely named folder on disk and resolves every relative name against it. The
 * constructor creates it and the destructor deletes it; an empty path_ means creation failed.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/velmorand-test-XXXXXX";
    // mkdtemp replaces the trailing X characters in place, so pattern holds the real name only
    // after success.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
    // Without a folder of its own there is nothing to remove.
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& relative) const {
    return relative.empty() ? path_ : path_ + "/" + relative;
}

bool TempDir::Write(const std::string& relative, const std::string& bytes) const {
    fs::path file = File(relative);
    std::error_code ignored;
    // An error here needs no check of its own: the file then fails to open and the result is
    // false.
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool TempDir::MakeFolder(const std::string& relative) const {
    std::error_code error;
    fs::create_directories(File(relative), error);
    // create_directories returns false for a folder that already exists, so the answer comes from
    // looking at the path.
    return fs::is_directory(File(relative));
}

std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(File(relative), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool TempDir::Exists(const std::string& relative) const {
    std::error_code ignored;
    return fs::exists(File(relative), ignored);
}

std::vector<std::string> TempDir::List(const std::string& relative) const {
    std::vector<std::string> names;
    std::error_code error;
    // With an error code a missing folder yields an end iterator, hence an empty list.
    for (const auto& entry : fs::directory_iterator(File(relative), error)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes results repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testsupport
