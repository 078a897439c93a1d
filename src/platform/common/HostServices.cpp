#include "platform/common/HostServices.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/time.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>

namespace platform::common {
namespace {

// /proc/mounts writes space, tab, newline and backslash in fields as \ooo octal.
std::string UnescapeMountField(std::string_view field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            std::string_view digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string_view::npos) {
                out += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) | (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// udev writes unsafe bytes of a label as \xHH.
std::string UnescapeUdevName(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            HexDigit(name[i + 2]) >= 0 && HexDigit(name[i + 3]) >= 0) {
            out += static_cast<char>(HexDigit(name[i + 2]) * 16 + HexDigit(name[i + 3]));
            i += 3;
            continue;
        }
        out += name[i];
    }
    return out;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

std::string Resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : path;
}

std::mutex g_lockMutex;
int g_lockFd = -1;

}  // namespace

std::vector<Volume> VolumesFromMountTable(const std::string& discFolder, std::string_view mountTable,
                                          const LabelLookup& labelOf) {
    std::vector<Volume> volumes;
    if (!discFolder.empty()) volumes.push_back(Volume{discFolder, true, true, "VELO_CD"});
    while (!mountTable.empty()) {
        size_t end = mountTable.find('\n');
        std::string_view line = mountTable.substr(0, end);
        mountTable.remove_prefix(end == std::string_view::npos ? mountTable.size() : end + 1);
        std::vector<std::string_view> fields = SplitFields(line);
        if (fields.size() < 3 || (fields[2] != "iso9660" && fields[2] != "udf")) continue;
        Volume volume;
        volume.root = UnescapeMountField(fields[1]);
        volume.optical = true;
        if (labelOf) volume.labelReadable = labelOf(UnescapeMountField(fields[0]), volume.label);
        if (!volume.labelReadable) volume.label.clear();
        volumes.push_back(volume);
    }
    return volumes;
}

bool LabelFromLinkFolder(const std::string& linkFolder, const std::string& device, std::string& label) {
    DIR* dir = opendir(linkFolder.c_str());
    if (dir == nullptr) return false;
    std::string target = Resolved(device);
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (Resolved(linkFolder + "/" + name) == target) {
            label = UnescapeUdevName(name);
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

std::vector<Volume> ListHostVolumes() {
    const char* disc = getenv("VELMORAND_DISC");
    std::ifstream in("/proc/mounts");
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return VolumesFromMountTable(disc != nullptr ? disc : "", table,
                                 [](const std::string& device, std::string& label) {
                                     return LabelFromLinkFolder("/dev/disk/by-label", device, label);
                                 });
}

LocalTime HostLocalTime() {
    timeval now{};
    gettimeofday(&now, nullptr);
    tm parts{};
    time_t seconds = now.tv_sec;
    localtime_r(&seconds, &parts);
    LocalTime t;
    t.year = static_cast<uint16_t>(parts.tm_year + 1900);
    t.month = static_cast<uint16_t>(parts.tm_mon + 1);
    t.dayOfWeek = static_cast<uint16_t>(parts.tm_wday);
    t.day = static_cast<uint16_t>(parts.tm_mday);
    t.hour = static_cast<uint16_t>(parts.tm_hour);
    t.minute = static_cast<uint16_t>(parts.tm_min);
    t.second = static_cast<uint16_t>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
    t.milliseconds = static_cast<uint16_t>(now.tv_usec / 1000);
    return t;
}

std::string InstanceLockPath(const char* name) {
    std::string safe = name != nullptr && *name != '\0' ? name : "velmorand";
    for (char& c : safe) {
        if (c == '/') c = '_';
    }
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/" + safe + ".lock";
    return "/tmp/" + safe + "-" + std::to_string(getuid()) + ".lock";
}

bool AcquireInstanceLockAt(const std::string& path) {
    std::lock_guard lock(g_lockMutex);
    if (g_lockFd >= 0) return true;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // no lock file possible: do not stop the game from running
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    g_lockFd = fd;
    return true;
}

bool AcquireInstanceLock(const char* name) { return AcquireInstanceLockAt(InstanceLockPath(name)); }

void ReleaseInstanceLock() {
    std::lock_guard lock(g_lockMutex);
    if (g_lockFd < 0) return;
    flock(g_lockFd, LOCK_UN);
    close(g_lockFd);
    g_lockFd = -1;
}

}  // namespace platform::common
