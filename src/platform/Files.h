#pragma once
// Files under the program folder. The game builds Windows-style paths ("SAVE\SAVE0.DAT",
// "\TOWNDAT.BIN"); they are taken relative to the current folder (a leading backslash means
// the program folder), with each component matched without regard to case.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The host path for a game path. Existing components are found whatever their case; missing
// ones keep the case given. Paths that climb out with ".." are refused (empty result). A path
// that starts with '/' is already a host path (a volume root from ListVolumes joined with a
// game path); its components are matched the same way.
std::string HostPath(const std::string& gamePath);

enum class SeekOrigin : uint8_t { Start, Current, End };

// A raw open file; -1 is no file.
using FileHandle = int;
constexpr FileHandle kNoFile = -1;

// Existing regular files only: a folder, a named pipe or a device is refused as missing.
FileHandle OpenForRead(const std::string& gamePath);
FileHandle OpenForWrite(const std::string& gamePath);  // created or truncated
// Reads up to count bytes; false on an error. got holds what came.
bool ReadFile(FileHandle file, void* buffer, size_t count, size_t& got);
bool WriteFile(FileHandle file, const void* buffer, size_t count, size_t& written);
bool SeekFile(FileHandle file, int64_t offset, SeekOrigin origin);
int64_t FileSize(FileHandle file);  // -1 on error
void CloseFile(FileHandle file);

struct FileContent {
    std::string gamePath;
    const void* data = nullptr;
    size_t size = 0;
};
// Writes every file to a temporary beside it, flushes them, then renames each into place, so
// that a failure before the renames leaves every old file whole. False when anything failed.
bool ReplaceFiles(const std::vector<FileContent>& files);
bool ReplaceFile(const std::string& gamePath, const void* data, size_t size);

bool FileExists(const std::string& gamePath);  // a regular file
// Anything at the path: a file, a folder, a named pipe, a device.
bool EntryExists(const std::string& gamePath);
bool DirectoryExists(const std::string& gamePath);
bool MakeDirectory(const std::string& gamePath);  // true when it exists afterwards
bool RemoveFile(const std::string& gamePath);

// Names (not paths) of the files matching a pattern whose last component may hold * and ?,
// matched without regard to case ("SCEN\SCEN???.BIN"); in directory order, unsorted.
std::vector<std::string> ListFiles(const std::string& gamePattern);

// The program folder (the executable's, or VELMORAND_DIR) and the current folder that relative
// game paths start from. Both are host paths.
const std::string& ProgramFolder();
void SetProgramFolder(const std::string& hostPath);
const std::string& CurrentFolder();
bool SetCurrentFolder(const std::string& hostPath);

}  // namespace platform
