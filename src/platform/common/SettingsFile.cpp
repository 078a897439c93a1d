#include "platform/common/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/common/HostFiles.h"

namespace platform::common {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool ParseDecimal(std::string_view text, uint32_t& value) {
    if (text.empty()) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > 0xFFFFFFFFull) return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool WritableKey(const std::string& keyPath) {
    return !keyPath.empty() && !HasLineBreak(keyPath) && keyPath.find(']') == std::string::npos &&
           Trim(keyPath) == keyPath;
}

bool WritableName(const std::string& name) {
    return !name.empty() && !HasLineBreak(name) && name.find('=') == std::string::npos &&
           Trim(name) == name && name[0] != '[';
}

bool MakeFolders(const std::string& filePath) {
    for (size_t slash = filePath.find('/', 1); slash != std::string::npos; slash = filePath.find('/', slash + 1)) {
        std::string folder = filePath.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

std::string SettingsFilePath() {
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/velmorand/settings.txt";
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/velmorand/settings.txt";
    return {};
}

SettingsKeys ParseSettingsText(std::string_view text) {
    SettingsKeys keys;
    SettingsValues* section = nullptr;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = &keys[std::string(line.substr(1, line.size() - 2))];
            continue;
        }
        size_t equals = line.find('=');
        uint32_t value = 0;
        if (section == nullptr || equals == std::string_view::npos || equals == 0 ||
            !ParseDecimal(Trim(line.substr(equals + 1)), value)) {
            continue;
        }
        (*section)[std::string(Trim(line.substr(0, equals)))] = value;
    }
    return keys;
}

std::string FormatSettingsText(const SettingsKeys& keys) {
    std::string text;
    for (const auto& [keyPath, values] : keys) {
        text += "[" + keyPath + "]\n";
        for (const auto& [name, value] : values) text += name + "=" + std::to_string(value) + "\n";
        text += "\n";
    }
    return text;
}

bool ReadSettingsFile(const std::string& hostPath, SettingsKeys& keys) {
    keys.clear();
    if (hostPath.empty()) return false;
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    keys = ParseSettingsText(text);
    return true;
}

bool WriteSettingsFile(const std::string& hostPath, const SettingsKeys& keys) {
    if (hostPath.empty() || !MakeFolders(hostPath)) return false;
    std::string text = FormatSettingsText(keys);
    return ReplaceHostFiles({HostFileContent{hostPath, {}, text.data(), text.size()}});
}

bool LoadSettingsKeyFromFile(const std::string& hostPath, const std::string& keyPath,
                             SettingsValues& values) {
    SettingsKeys keys;
    if (!ReadSettingsFile(hostPath, keys)) return false;
    auto found = keys.find(keyPath);
    if (found == keys.end()) return false;
    values = found->second;
    return true;
}

bool SaveSettingsKeyToFile(const std::string& hostPath, const std::string& keyPath,
                           const std::vector<std::pair<std::string, uint32_t>>& values) {
    if (!WritableKey(keyPath)) return false;
    SettingsValues replacement;
    for (const auto& [name, value] : values) {
        if (!WritableName(name)) return false;
        replacement[name] = value;
    }
    SettingsKeys keys;
    if (!ReadSettingsFile(hostPath, keys)) return false;
    keys[keyPath] = std::move(replacement);
    return WriteSettingsFile(hostPath, keys);
}

}  // namespace platform::common
