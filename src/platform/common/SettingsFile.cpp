/*
 * Keeps named sections of 32-bit numbers in a text file. A save reads the whole file into nested
 * maps, swaps one section and writes everything back, so other sections survive, but lines the
 * parser skips, comments among them, are gone after the next save. The reason for the last refused
 * read is held in one string for the whole process, which the next read clears.
 */
#include "platform/common/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/common/HostFiles.h"

namespace platform::common {
namespace {

// Dropping '\r' lets files with CRLF line ends parse. The result is a view into the caller's text,
// not a copy.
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
        // Checking after each digit keeps v small enough that the next multiplication cannot
        // overflow 64 bits. 4294967295 passes; 4294967296 fails on its last digit, and value is
        // left as it was.
        if (v > 0xFFFFFFFFull) return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

// Why the last read passed over the file; empty when it did not.
std::string& Refusal() {
    static std::string refusal;
    return refusal;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool WritableKey(const std::string& keyPath) {
    return !keyPath.empty() && !HasLineBreak(keyPath) && keyPath.find(']') == std::string::npos &&
           Trim(keyPath) == keyPath;
}

// A name must read back as it was written. "a=b" with value 5 would become "a=b=5", which the
// parser cuts at the first '=' and then drops because "b=5" is no number; outer spaces would be
// trimmed away.
bool WritableName(const std::string& name) {
    return !name.empty() && !HasLineBreak(name) && name.find('=') == std::string::npos &&
           Trim(name) == name && name[0] != '[';
}

bool MakeFolders(const std::string& filePath) {
    // The search starts at 1 to pass over the root slash. "/a/b/c.txt" makes /a and then /a/b,
    // parents first; the last part is the file and is not created here.
    for (size_t slash = filePath.find('/', 1); slash != std::string::npos; slash = filePath.find('/', slash + 1)) {
        std::string folder = filePath.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

std::string SettingsFilePath() {
    const char* config = getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored and HOME is tried instead.
    if (config != nullptr && config[0] == '/') return std::string(config) + "/velmorand/settings.txt";
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/velmorand/settings.txt";
    return {};
}

SettingsKeys ParseSettingsText(std::string_view text) {
    SettingsKeys keys;
    // Editors on some systems begin a UTF-8 file with a byte order mark; it is no part of the
    // first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Null until the first header, so values above it are dropped. The pointer stays good while
    // sections are added, because a map does not move its elements.
    SettingsValues* section = nullptr;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // A header seen twice continues the same section, where a later value for a name wins.
            // A header without values still makes an empty section.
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
        // The maps iterate in sorted order, so equal settings give equal text whatever order they
        // were set in.
        for (const auto& [name, value] : values) text += name + "=" + std::to_string(value) + "\n";
        text += "\n";
    }
    return text;
}

bool ReadSettingsFile(const std::string& hostPath, SettingsKeys& keys) {
    keys.clear();
    Refusal().clear();
    if (hostPath.empty()) return false;
    // Without blocking, so that a named pipe cannot hold the start-up in open().
    int fd;
    do {
        fd = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    // A missing file counts as an empty store, which lets the first save go ahead.
    if (fd < 0) return errno == ENOENT;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A pipe or a device holds no settings: as if there were no file (a save puts a real
        // one in its place).
        close(fd);
        Refusal() = hostPath + ": not a regular file: refused as missing";
        return true;
    }
    if (st.st_size > static_cast<off_t>(kSettingsFileLimit)) {
        close(fd);
        Refusal() = hostPath + ": larger than a settings file can be (1 MB): refused";
        return false;
    }
    std::string text;
    char buffer[4096];
    bool ok = true;
    // The size is checked again while reading, as the file may grow after fstat. The loop ends
    // once the text passes the limit, so it holds less than one buffer beyond it.
    while (ok && text.size() <= kSettingsFileLimit) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n == 0) break;
        ok = n > 0;
        if (ok) text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if (ok && text.size() > kSettingsFileLimit) {
        Refusal() = hostPath + ": larger than a settings file can be (1 MB): refused";
        ok = false;
    }
    // Parsed only after a complete read; a failed one leaves keys empty, not half filled.
    if (ok) keys = ParseSettingsText(text);
    return ok;
}

const std::string& SettingsFileRefusal() { return Refusal(); }

bool WriteSettingsFile(const std::string& hostPath, const SettingsKeys& keys) {
    if (hostPath.empty() || !MakeFolders(hostPath)) return false;
    std::string text = FormatSettingsText(keys);
    // The entry holds a pointer into text, so text must live until the call returns.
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
    // All names are checked before the file is touched. A name given twice keeps its last value.
    SettingsValues replacement;
    for (const auto& [name, value] : values) {
        if (!WritableName(name)) return false;
        replacement[name] = value;
    }
    SettingsKeys keys;
    // A store that cannot be read ends the save here; going on would replace it with this one
    // section alone.
    if (!ReadSettingsFile(hostPath, keys)) return false;
    keys[keyPath] = std::move(replacement);
    return WriteSettingsFile(hostPath, keys);
}

}  // namespace platform::common
