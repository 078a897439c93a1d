/*
 * Wraps one platform file handle and turns short transfers into failures. Opening records the
 * direction in writing_, by which Read and Write each refuse a file opened the other way; after
 * Close the object can be opened again.
 */
#include "engine/File.h"

#include "engine/Log.h"

bool File::OpenRead(const char* path) {
    if (IsOpen() || path == nullptr) {
        return false;
    }
    writing_ = 0;
    handle_ = platform::OpenForRead(path);
    // A path that is simply missing fails without a log entry; only something there that is not a
    // file is reported.
    if (!IsOpen() && !platform::FileExists(path) && platform::EntryExists(path)) {
        LogFault(LogChannel::Files, path, "not a regular file: refused as missing");
    }
    return IsOpen();
}

bool File::OpenWrite(const char* path) {
    if (IsOpen() || path == nullptr) {
        return false;
    }
    writing_ = 1;
    handle_ = platform::OpenForWrite(path);
    return IsOpen();
}

bool File::Read(void* buffer, size_t count) {
    if (!IsOpen() || writing_ != 0) {
        return false;
    }
    size_t got = 0;
    // A platform read that succeeds with 60 of 100 bytes still gives false.
    return platform::ReadFile(handle_, buffer, count, got) && got == count;
}

bool File::Write(const void* buffer, size_t count) {
    if (!IsOpen() || writing_ == 0) {
        return false;
    }
    size_t written = 0;
    return platform::WriteFile(handle_, buffer, count, written) && written == count;
}

bool File::Seek(int64_t offset, Origin origin) {
    if (!IsOpen()) {
        return false;
    }
    auto hostOrigin = origin == Origin::Start     ? platform::SeekOrigin::Start
                      : origin == Origin::Current ? platform::SeekOrigin::Current
                                                  : platform::SeekOrigin::End;
    return platform::SeekFile(handle_, offset, hostOrigin);
}

int64_t File::Size() const { return IsOpen() ? platform::FileSize(handle_) : -1; }

void File::Close() {
    if (IsOpen()) {
        platform::CloseFile(handle_);
        // Makes a second Close, such as the destructor's, do nothing.
        handle_ = platform::kNoFile;
    }
}
