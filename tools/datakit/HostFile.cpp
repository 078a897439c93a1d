#include "datakit/HostFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace datakit {
namespace {

bool Failed(std::string* error, const std::string& what, const std::string& path) {
    if (error != nullptr) {
        *error = what + " " + path + ": " + std::strerror(errno);
    }
    return false;
}

}  // namespace

bool ReadHostFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
    std::error_code status;
    if (std::filesystem::is_directory(path, status)) {
        errno = EISDIR;
        return Failed(error, "cannot read", path);
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Failed(error, "cannot open", path);
    }
    // The stream library reports some read errors by throwing; the kit reports them as a
    // message and a failure like any other.
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return Failed(error, "cannot read", path);
    }
    if (in.bad()) {
        return Failed(error, "cannot read", path);
    }
    return true;
}

bool WriteHostFile(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    std::error_code ignored;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ignored);
    }
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return Failed(error, "cannot create", path);
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        return Failed(error, "cannot write", path);
    }
    return true;
}

}  // namespace datakit
