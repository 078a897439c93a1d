#pragma once
// Whole files on the host, by host path: the data kit works on the paths it is given, not on the
// game's program folder.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace datakit {

// False (with a message in `error`) when the file cannot be read whole.
bool ReadHostFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error = nullptr);
// Creates the folders on the way; false (with a message) when the file cannot be written whole.
bool WriteHostFile(const std::string& path, std::span<const uint8_t> bytes,
                   std::string* error = nullptr);

}  // namespace datakit
