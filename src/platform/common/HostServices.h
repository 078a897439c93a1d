#pragma once
// Host services of the SDL backend that are plain POSIX and so live in common code, where they
// can be tested with the headless backend. The SDL backend implements the interface with them:
//
//   ListVolumes()             -> common::ListHostVolumes()
//   GetLocalTime()            -> common::HostLocalTime()
//   AcquireSingleInstance(n)  -> common::AcquireInstanceLock(n)
//   ReleaseSingleInstance()   -> common::ReleaseInstanceLock()
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/System.h"

namespace platform::common {

// ---- volumes
// Finds the label of a block device ("/dev/sr0"); false when it has none that can be read.
using LabelLookup = std::function<bool(const std::string& device, std::string& label)>;

// The volumes a mount table (the text of /proc/mounts) shows: every iso9660 or udf mount, as an
// optical drive, in table order. discFolder, when not empty, comes first as the optical drive
// labelled VELO_CD (the VELMORAND_DISC folder).
std::vector<Volume> VolumesFromMountTable(const std::string& discFolder, std::string_view mountTable,
                                          const LabelLookup& labelOf);

// Labels from a folder of links named by label (/dev/disk/by-label): the link whose target is
// the device names it. Names use udev's \xHH escapes.
bool LabelFromLinkFolder(const std::string& linkFolder, const std::string& device, std::string& label);

// VELMORAND_DISC, /proc/mounts and /dev/disk/by-label of this machine.
std::vector<Volume> ListHostVolumes();

// ---- local time
LocalTime HostLocalTime();

// ---- single instance
// The per-user lock file for a name: $XDG_RUNTIME_DIR/<name>.lock, or /tmp/<name>-<uid>.lock.
std::string InstanceLockPath(const char* name);
// Takes an exclusive flock on the file; false when another process (or another open of the same
// file) holds it. The lock is kept until ReleaseInstanceLock or exit.
bool AcquireInstanceLockAt(const std::string& path);
bool AcquireInstanceLock(const char* name);
void ReleaseInstanceLock();

}  // namespace platform::common
