#pragma once
// Whole files on the host, by host path: the data kit works on the paths it is given, not on the
// game's program folder.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace datakit {

// Far beyond any file of the game; a larger one is refused before anything is allocated.
constexpr uintmax_t kMaxHostFileBytes = uintmax_t{256} << 20;

// False (with a message in `error`) when the file cannot be read whole, is no regular file (a
// folder, a pipe, a device) or is larger than kMaxHostFileBytes.
bool ReadHostFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error = nullptr);
// Creates the folders on the way; false (with a message) when the file cannot be written whole.
bool WriteHostFile(const std::string& path, std::span<const uint8_t> bytes,
                   std::string* error = nullptr);

}  // namespace datakit
