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
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Failed(error, "cannot open", path);
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
