#pragma once
// The settings store of the SDL backend: one per-user text file of sections and values,
//
//   [Software\Velmorand\Settings]
//   Speed=2
//
// read whole, and rewritten whole through a temporary and a rename so that a crash leaves either
// the old file or the new one. Lines that do not parse (including values outside 0..4294967295)
// are skipped. The SDL backend implements LoadSettingsKey/SaveSettingsKey as
//
//   common::LoadSettingsKeyFromFile(common::SettingsFilePath(), keyPath, values)
//   common::SaveSettingsKeyToFile(common::SettingsFilePath(), keyPath, values)
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::common {

using SettingsValues = std::map<std::string, uint32_t>;
using SettingsKeys = std::map<std::string, SettingsValues>;

// $XDG_CONFIG_HOME/velmorand/settings.txt, or $HOME/.config/velmorand/settings.txt; empty when
// neither variable is set.
std::string SettingsFilePath();

SettingsKeys ParseSettingsText(std::string_view text);
std::string FormatSettingsText(const SettingsKeys& keys);

// The largest settings file that is read; it holds a few dozen short lines.
constexpr size_t kSettingsFileLimit = 1024 * 1024;

// False when the file cannot be read or is larger than kSettingsFileLimit (a missing file is an
// empty store, and true; so is a named pipe or a device in its place, which is never waited
// on). A UTF-8 byte order mark before the first line is passed over.
bool ReadSettingsFile(const std::string& hostPath, SettingsKeys& keys);
// Why the last read passed over what was at the path (not a regular file, too large); empty
// when it did not.
const std::string& SettingsFileRefusal();
// Creates the folder when needed; atomic replace. False on failure (the old file is then whole).
bool WriteSettingsFile(const std::string& hostPath, const SettingsKeys& keys);

// The store's two operations on a file: loading a key that is absent fails; saving replaces the
// key whole. Names and key paths that the file cannot hold ('=' in a name, line breaks, ']' in a
// key path, empty names) make a save fail without writing.
bool LoadSettingsKeyFromFile(const std::string& hostPath, const std::string& keyPath,
                             SettingsValues& values);
bool SaveSettingsKeyToFile(const std::string& hostPath, const std::string& keyPath,
                           const std::vector<std::pair<std::string, uint32_t>>& values);

}  // namespace platform::common
