// Files under the program folder, over POSIX descriptors. Game paths are Windows-style; every
// component that exists is found whatever its case, as on the file system the game was made for.
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/common/Faults.h"
#include "platform/common/HostFiles.h"

namespace platform {
namespace {

std::mutex g_folderMutex;
std::string g_programFolder;
std::string g_currentFolder;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string WorkingDirectory() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return ".";
    return buffer;
}

// Absolute, without trailing slashes (except the root itself).
std::string CleanFolder(std::string path) {
    if (path.empty()) path.push_back('.');
    if (path[0] != '/') path = WorkingDirectory() + "/" + path;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return WorkingDirectory();
    std::string exe(buffer, static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return WorkingDirectory();
    return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool PathExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` that matches `name` ignoring case: the exact name when it exists, else
// the first match in name order (so the choice does not depend on directory order).
bool FindEntry(const std::string& folder, const std::string& name, std::string& found) {
    if (PathExists(JoinPath(folder, name))) {
        found = name;
        return true;
    }
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool any = false;
    while (dirent* entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        if (!common::SameNameIgnoringCase(candidate, name)) continue;
        if (!any || candidate < found) found = candidate;
        any = true;
    }
    closedir(dir);
    return any;
}

// Splits a game path into its components, refusing any that climb above the start folder.
bool SplitGamePath(const std::string& path, std::vector<std::string>& parts) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return true;
}

bool StatPath(const std::string& gamePath, struct stat& st) {
    std::string host = HostPath(gamePath);
    return !host.empty() && stat(host.c_str(), &st) == 0;
}

FileHandle OpenHost(const std::string& gamePath, int flags) {
    common::CountOpen(gamePath);
    if (common::TakeFault(common::CommonFault::Open)) return kNoFile;
    std::string host = HostPath(gamePath);
    if (host.empty()) return kNoFile;
    int fd;
    do {
        fd = open(host.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, const void* buffer, size_t count, size_t& written) {
    written = 0;
    if (common::TakeFault(common::CommonFault::Write)) return false;
    const char* bytes = static_cast<const char*>(buffer);
    while (written < count) {
        ssize_t n = write(fd, bytes + written, count - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

void RemoveTemporaries(const std::vector<std::string>& temps, size_t from) {
    for (size_t i = from; i < temps.size(); ++i) unlink(temps[i].c_str());
}

// Writes one temporary beside hostPath and flushes it; the name goes to temp.
bool WriteTemporary(const common::HostFileContent& file, std::string& temp) {
    if (!file.gamePath.empty()) common::CountOpen(file.gamePath);
    if (common::TakeFault(common::CommonFault::Open)) return false;
    std::string pattern = file.hostPath + ".tmpXXXXXX";
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return false;
    temp = pattern;
    struct stat old;
    fchmod(fd, stat(file.hostPath.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    size_t written = 0;
    bool ok = WriteAll(fd, file.data, file.size, written) && fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

// An old file kept under a second name while its replacement goes into place: a hard link where
// the file system allows one, else a copy, so that it can always be put back.
struct OldFile {
    std::string keptPath;  // empty: there was no old file
    bool existed = false;
};

bool CopyHostFile(const std::string& from, const std::string& to) {
    int in;
    do {
        in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (in < 0 && errno == EINTR);
    if (in < 0) return false;
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    char buffer[16384];
    while (ok) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        size_t written = 0;
        ok = WriteAll(out, buffer, static_cast<size_t>(n), written);
    }
    struct stat st;
    if (ok && fstat(in, &st) == 0) fchmod(out, st.st_mode & 07777);
    ok = ok && fsync(out) == 0;
    if (out >= 0 && close(out) != 0) ok = false;
    close(in);
    if (!ok) unlink(to.c_str());
    return ok;
}

// False when the old file exists and could be kept neither way.
bool KeepOldFile(const std::string& hostPath, OldFile& old) {
    old = OldFile{};
    struct stat st;
    old.existed = lstat(hostPath.c_str(), &st) == 0;
    if (!old.existed) return true;
    // A leftover of an earlier run that died half-way is stale: the live file is the truth.
    const std::string kept = hostPath + ".old" + std::to_string(getpid());
    unlink(kept.c_str());
    if ((common::TakeFault(common::CommonFault::Link) || link(hostPath.c_str(), kept.c_str()) != 0) &&
        !CopyHostFile(hostPath, kept)) {
        return false;
    }
    old.keptPath = kept;
    return true;
}

void PutOldFileBack(OldFile& old, const std::string& hostPath) {
    if (!old.keptPath.empty()) {
        rename(old.keptPath.c_str(), hostPath.c_str());
        old.keptPath.clear();
    } else if (!old.existed) {
        unlink(hostPath.c_str());  // the new file had no predecessor: take it away again
    }
}

void ForgetOldFile(OldFile& old) {
    if (!old.keptPath.empty()) unlink(old.keptPath.c_str());
    old.keptPath.clear();
}

void SyncFolderOf(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : hostPath.substr(0, slash));
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

namespace common {

void ResetFolders() {
    std::lock_guard lock(g_folderMutex);
    g_programFolder.clear();
    g_currentFolder.clear();
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Iterative match with one backtrack point for the last star: linear in practice.
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool ReplaceHostFiles(const std::vector<HostFileContent>& files) {
    std::vector<std::string> temps;
    for (const HostFileContent& file : files) {
        std::string temp;
        bool ok = !file.hostPath.empty() && WriteTemporary(file, temp);
        if (!temp.empty()) temps.push_back(temp);
        if (!ok) {
            RemoveTemporaries(temps, 0);
            return false;
        }
    }
    // The files belong together (a save is two files): keep the old ones under a second name
    // until every new one is in place, so that a rename failing half-way can put them back.
    std::vector<OldFile> old(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!KeepOldFile(files[i].hostPath, old[i])) {
            for (size_t j = 0; j < i; ++j) ForgetOldFile(old[j]);
            RemoveTemporaries(temps, 0);
            return false;
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (TakeFault(CommonFault::Rename) || rename(temps[i].c_str(), files[i].hostPath.c_str()) != 0) {
            RemoveTemporaries(temps, i);
            for (size_t j = 0; j < i; ++j) PutOldFileBack(old[j], files[j].hostPath);
            for (size_t j = i; j < files.size(); ++j) ForgetOldFile(old[j]);
            return false;
        }
    }
    for (OldFile& kept : old) ForgetOldFile(kept);
    for (const HostFileContent& file : files) SyncFolderOf(file.hostPath);
    return true;
}

}  // namespace common

const std::string& ProgramFolder() {
    std::lock_guard lock(g_folderMutex);
    if (g_programFolder.empty()) {
        const char* env = getenv("VELMORAND_DIR");
        g_programFolder = CleanFolder(env != nullptr && *env != '\0' ? env : ExecutableFolder());
    }
    return g_programFolder;
}

void SetProgramFolder(const std::string& hostPath) {
    std::lock_guard lock(g_folderMutex);
    g_programFolder = CleanFolder(hostPath);
}

const std::string& CurrentFolder() {
    std::lock_guard lock(g_folderMutex);
    if (g_currentFolder.empty()) g_currentFolder = CleanFolder(WorkingDirectory());
    return g_currentFolder;
}

bool SetCurrentFolder(const std::string& hostPath) {
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::lock_guard lock(g_folderMutex);
    g_currentFolder = CleanFolder(hostPath);
    return true;
}

std::string HostPath(const std::string& gamePath) {
    // A path that starts with '/' is already a host path (a volume root from ListVolumes); the
    // game itself only builds backslash paths.
    bool hostAbsolute = !gamePath.empty() && gamePath[0] == '/';
    std::string path = gamePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string folder = hostAbsolute ? "/" : (!path.empty() && path[0] == '/') ? ProgramFolder() : CurrentFolder();
    std::vector<std::string> parts;
    if (!SplitGamePath(path, parts)) return {};
    bool exists = true;
    for (const std::string& part : parts) {
        std::string found = part;
        if (exists) exists = FindEntry(folder, part, found);
        folder = JoinPath(folder, exists ? found : part);
    }
    return folder;
}

FileHandle OpenForRead(const std::string& gamePath) {
    // Only regular files are data. Opening without blocking keeps a named pipe from holding
    // the game in open() for ever; whatever is not a regular file is then refused as missing.
    FileHandle fd = OpenHost(gamePath, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return kNoFile;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return kNoFile;
    }
    return fd;
}

FileHandle OpenForWrite(const std::string& gamePath) {
    return OpenHost(gamePath, O_WRONLY | O_CREAT | O_TRUNC);
}

bool ReadFile(FileHandle file, void* buffer, size_t count, size_t& got) {
    got = 0;
    if (common::TakeFault(common::CommonFault::Read)) return false;
    char* bytes = static_cast<char*>(buffer);
    while (got < count) {
        ssize_t n = read(file, bytes + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool WriteFile(FileHandle file, const void* buffer, size_t count, size_t& written) {
    return WriteAll(file, buffer, count, written);
}

bool SeekFile(FileHandle file, int64_t offset, SeekOrigin origin) {
    int whence = origin == SeekOrigin::Start ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    return lseek(file, static_cast<off_t>(offset), whence) >= 0;
}

int64_t FileSize(FileHandle file) {
    struct stat st;
    if (fstat(file, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

void CloseFile(FileHandle file) {
    if (file >= 0) close(file);
}

bool ReplaceFiles(const std::vector<FileContent>& files) {
    std::vector<common::HostFileContent> hostFiles;
    for (const FileContent& file : files) {
        hostFiles.push_back({HostPath(file.gamePath), file.gamePath, file.data, file.size});
    }
    return common::ReplaceHostFiles(hostFiles);
}

bool ReplaceFile(const std::string& gamePath, const void* data, size_t size) {
    return ReplaceFiles({FileContent{gamePath, data, size}});
}

bool FileExists(const std::string& gamePath) {
    struct stat st;
    return StatPath(gamePath, st) && S_ISREG(st.st_mode);
}

bool EntryExists(const std::string& gamePath) {
    struct stat st;
    return StatPath(gamePath, st);
}

bool DirectoryExists(const std::string& gamePath) {
    struct stat st;
    return StatPath(gamePath, st) && S_ISDIR(st.st_mode);
}

bool MakeDirectory(const std::string& gamePath) {
    std::string host = HostPath(gamePath);
    if (host.empty()) return false;
    mkdir(host.c_str(), 0777);
    return DirectoryExists(gamePath);
}

bool RemoveFile(const std::string& gamePath) {
    std::string host = HostPath(gamePath);
    return !host.empty() && unlink(host.c_str()) == 0;
}

std::vector<std::string> ListFiles(const std::string& gamePattern) {
    std::string pattern = gamePattern;
    std::replace(pattern.begin(), pattern.end(), '\\', '/');
    size_t slash = pattern.rfind('/');
    std::string folderPart = slash == std::string::npos ? "" : gamePattern.substr(0, slash + 1);
    std::string namePart = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    std::vector<std::string> names;
    std::string folder = HostPath(folderPart);
    if (folder.empty()) return names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || !common::WildcardMatch(namePart, name)) continue;
        struct stat st;
        if (stat(JoinPath(folder, name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    closedir(dir);
    return names;
}

}  // namespace platform
