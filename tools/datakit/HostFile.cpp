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

bool Refused(std::string* error, const std::string& path, const std::string& why) {
    if (error != nullptr) {
        *error = "cannot read " + path + ": it " + why;
    }
    return false;
}

}  // namespace

bool ReadHostFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
    // Only a regular file has an end to read to: a pipe would wait for a writer, a device such as
    // /dev/zero would never end. Its size is known before anything is allocated.
    std::error_code status;
    const std::filesystem::file_status kind = std::filesystem::status(path, status);
    if (status) {
        errno = status.value();
        return Failed(error, "cannot open", path);
    }
    if (std::filesystem::is_directory(kind)) {
        errno = EISDIR;
        return Failed(error, "cannot read", path);
    }
    if (!std::filesystem::is_regular_file(kind)) {
        return Refused(error, path, "is not a regular file");
    }
    const uintmax_t size = std::filesystem::file_size(path, status);
    if (status) {
        errno = status.value();
        return Failed(error, "cannot read", path);
    }
    if (size > kMaxHostFileBytes) {
        return Refused(error, path, "is larger than " + std::to_string(kMaxHostFileBytes) + " bytes");
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Failed(error, "cannot open", path);
    }
    bytes.assign(static_cast<size_t>(size), 0);
    // The stream library reports some read errors by throwing; the kit reports them as a
    // message and a failure like any other.
    try {
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    } catch (const std::ios_base::failure&) {
        return Failed(error, "cannot read", path);
    }
    if (in.bad() || static_cast<uintmax_t>(in.gcount()) != size) {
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
