// Moving demo objects: frame animations (a header with the size and 256 colours, then records
// of frame codes that change the picture before them) and AVI videos. Both show through tile 0,
// a surface of the picture's own size without a colour key. Local frame k shows frame
// k - start delay, frame 0 before the delay; the last frame stays when the source ends.
#include <algorithm>
#include <cstring>

#include "demo/DemoObject.h"
#include "engine/ByteReader.h"
#include "engine/Log.h"

namespace {

// Two bytes that are skipped, two 16-bit sizes and 256 colours of four bytes: 2 + 4 + 1024. The
// first record starts right behind, so rewinding the stream seeks here.
constexpr uint32_t kAnimHeaderSize = 1030;
constexpr uint32_t kMemoryRecordSlack = 50;  // records held in memory stop this far before the end
constexpr uint32_t kMaxAnimFile = 64u << 20;

// A code below 252 is itself the colour of one pixel. Colours 252 to 255 can therefore reach the
// picture only through a fill or a copy.
enum AnimCode : uint8_t {
    kCodeSkip = 252,
    kCodeFill = 253,
    kCodeBackCopy = 254,
    kCodeForwardCopy = 255,
};

uint32_t LengthAt(const uint8_t* p) { return ByteReader(p, 4).U32(); }

}  // namespace

// Needs width and height set beforehand. Tiles held from an earlier load are released first.
bool DemoObject::CreateTile0() {
    ReleaseTiles();
    tiles[0] = platform::CreateSurface(static_cast<int>(width), static_cast<int>(height), true);
    return tiles[0] != platform::kNoSurface;
}

void DemoObject::UploadFrame() {
    platform::LockedSurface locked;
    if (tiles[0] == platform::kNoSurface || !platform::LockSurface(tiles[0], locked)) {
        return;
    }
    // Rows are copied one by one because the surface's pitch may be larger than the picture's
    // width.
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(locked.pixels + static_cast<size_t>(y) * locked.pitch, pixels_.data() + static_cast<size_t>(y) * width, width);
    }
    platform::UnlockSurface(tiles[0]);
}

// The next record's codes into codes_; false at the end of the records or for a damaged one.
bool DemoObject::ReadAnimRecord() {
    // Bounds the buffer a damaged length can ask for: a 640x480 picture accepts at most 614400
    // bytes of codes.
    const size_t limit = 2 * pixels_.size();
    uint32_t n = 0;
    if (inMemory != 0) {
        // readOffset_ never passes image.size(), so the subtraction cannot wrap; the same holds in
        // SkipRecord. The lengths below are likewise compared with what is left instead of being
        // added to the offset.
        if (readOffset_ >= recordsEnd_ || image.size() - readOffset_ < 4) return false;
        n = LengthAt(image.data() + readOffset_);
        if (n > limit || n > image.size() - readOffset_ - 4) {
            LogFault(LogChannel::Opening, sourcePath, "animation record longer than its frame or its file");
            // Parking at the end makes later calls fail at once, without logging again, until
            // SeekAnimFrame rewinds. The stream branch does the same with its seek.
            readOffset_ = static_cast<uint32_t>(image.size());
            return false;
        }
        codes_.assign(image.begin() + readOffset_ + 4, image.begin() + readOffset_ + 4 + n);
        readOffset_ += 4 + n;
        return true;
    }
    uint8_t length[4];
    if (!stream_.ReadExact(length, 4)) return false;
    n = LengthAt(length);
    if (n > limit) {
        LogFault(LogChannel::Opening, sourcePath, "animation record longer than its frame");
        stream_.Seek(0, PackFile::Origin::End);
        return false;
    }
    codes_.resize(n);
    return stream_.ReadExact(codes_.data(), n);
}

// Skips the next record; false at the end.
static bool SkipRecord(PackFile& stream, const std::vector<uint8_t>& image, uint32_t& offset, uint32_t end, bool inMemory) {
    if (inMemory) {
        if (offset >= end || image.size() - offset < 4) return false;
        const uint32_t n = LengthAt(image.data() + offset);
        if (n > image.size() - offset - 4) return false;
        offset += 4 + n;
        return true;
    }
    uint8_t length[4];
    return stream.ReadExact(length, 4) && stream.Seek(LengthAt(length), PackFile::Origin::Current);
}

void DemoObject::DecodeAnimFrame() {
    const size_t total = pixels_.size();
    const size_t n = codes_.size();
    uint8_t* px = pixels_.data();
    size_t pos = 0, i = 0;
    // A code that would write or read outside the picture ends this frame's codes there.
    while (i < n && pos < total) {
        const uint8_t code = codes_[i];
        if (code < kCodeSkip) {
            px[pos++] = code;
            ++i;
        } else if (code == kCodeSkip) {
            if (i + 2 > n) break;
            // A skip leaves the old pixels standing. It may carry pos past the picture, which the
            // loop condition catches before anything is written.
            pos += codes_[i + 1];
            i += 2;
        } else if (code == kCodeFill) {
            if (i + 3 > n || codes_[i + 1] > total - pos) break;
            std::memset(px + pos, codes_[i + 2], codes_[i + 1]);
            pos += codes_[i + 1];
            i += 3;
        } else {
            if (i + 4 > n) break;
            // Offset and count are 12 bits each and share the middle byte, high half for the
            // offset. Bytes 0x34, 0x21, 0x05 give offset 512 + 52 = 564 and count 256 + 5 = 261.
            const size_t offset = (codes_[i + 2] & 0xF0) * size_t{16} + codes_[i + 1];
            const size_t count = (codes_[i + 2] & 0x0F) * size_t{256} + codes_[i + 3];
            if (count > total - pos) break;
            size_t from = 0;
            if (code == kCodeBackCopy) {
                if (offset > pos) break;
                from = pos - offset;
            } else {
                // Pixels ahead of pos have not been touched by this frame yet, so a forward copy
                // takes them from the previous picture.
                from = pos + offset;
                if (from > total || count > total - from) break;
            }
            // Four bytes at a time from the lowest address up, each group read before it is
            // written: an overlapping back copy repeats the group, not a single byte.
            size_t k = 0;
            // With offset 1, a 7 before pos and 1 2 3 4 from pos on, the group read is 7 1 2 3 and
            // that is what gets written; a bytewise copy would give 7 7 7 7.
            for (; k + 4 <= count; k += 4) {
                uint8_t group[4];
                std::memcpy(group, px + from + k, 4);
                std::memcpy(px + pos + k, group, 4);
            }
            for (; k < count; ++k) px[pos + k] = px[from + k];
            pos += count;
            i += 4;
        }
    }
}

void DemoObject::OpenAnim(const std::string& path, int frame) {
    // A filled pixels_ marks the source as already open, so a repeated call only seeks. That is
    // why the failures after it is filled clear it again.
    if (!pixels_.empty()) {
        SeekAnimFrame(frame);
        return;
    }
    hasPicture = blank = 0;
    sourcePath = path;
    if (!stream_.Open(path)) {
        LogFault(LogChannel::Opening, path, "animation cannot be opened");
        return;
    }
    uint8_t header[kAnimHeaderSize];
    if (!stream_.ReadExact(header, sizeof header)) {
        LogFault(LogChannel::Opening, path, "animation header cut short");
        stream_.Close();
        return;
    }
    ByteReader size(header, sizeof header);
    size.Skip(2);
    const int16_t w = size.S16(), h = size.S16();
    if (w < 1 || w > kDemoMaxWidth || h < 1 || h > kDemoMaxHeight) {
        LogFault(LogChannel::Opening, path, "animation size out of range");
        stream_.Close();
        return;
    }
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    for (int i = 0; i < 256; ++i) {
        const uint8_t* c = header + 6 + 4 * i;
        // The file keeps blue, green, red and a fourth byte that is ignored. Each colour is cut to
        // 5 bits, 0 to 31: 200 becomes 25.
        palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(c[2] >> 3), static_cast<uint8_t>(c[1] >> 3), static_cast<uint8_t>(c[0] >> 3)};
    }
    if (!CreateTile0()) {
        LogFault(LogChannel::Opening, path, "animation surface cannot be made");
        stream_.Close();
        return;
    }
    pixels_.assign(static_cast<size_t>(width) * height, 0);
    if (inMemory != 0) {
        // Cannot wrap, since the whole header has just been read from this file.
        const uint32_t rest = stream_.Size() - kAnimHeaderSize;
        if (rest > kMaxAnimFile) {
            LogFault(LogChannel::Opening, path, "animation too large to hold in memory");
            stream_.Close();
            ReleaseTiles();
            pixels_.clear();
            return;
        }
        image.resize(rest);
        const bool read = stream_.ReadExact(image.data(), rest);
        stream_.Close();
        if (!read) {
            LogFault(LogChannel::Opening, path, "animation unreadable");
            ReleaseTiles();
            pixels_.clear();
            return;
        }
        readOffset_ = 0;
        recordsEnd_ = rest > kMemoryRecordSlack ? rest - kMemoryRecordSlack : 0;
    }
    // The first record is applied to a picture of zeros. Without a readable record that zero
    // picture is uploaded as it is.
    if (ReadAnimRecord()) {
        DecodeAnimFrame();
    }
    UploadFrame();
    hasPicture = 1;
    // Record 0 belongs to local frame startDelay, whichever frame was asked for; AdvanceAnimTo
    // decodes onward from there.
    currentFrame = startDelay;
    localFrame = -1;
}

void DemoObject::SeekAnimFrame(int n) {
    if (pixels_.empty()) {
        return;
    }
    if (inMemory != 0) {
        readOffset_ = 0;
    } else if (!stream_.Seek(kAnimHeaderSize, PackFile::Origin::Start)) {
        return;
    }
    hasPicture = 1;
    // A negative frame only rewinds to the first record and leaves the shown picture and
    // currentFrame alone.
    if (n < 0) {
        return;
    }
    int target = 0;
    if (n < startDelay) {
        currentFrame = startDelay;
    } else {
        // With a start delay of 10, local frame 25 needs record 15, so 15 records are passed over.
        // During the delay the target stays 0 and currentFrame waits at startDelay.
        target = n - startDelay;
        currentFrame = n;
    }
    // Records have no index, only a length in front of each, so reaching one means stepping over
    // all before it.
    for (int i = 0; i < target; ++i) {
        if (!SkipRecord(stream_, image, readOffset_, recordsEnd_, inMemory != 0)) {
            return;
        }
    }
    if (ReadAnimRecord()) {
        DecodeAnimFrame();
        UploadFrame();
    }
}

void DemoObject::AdvanceAnimTo(int n) {
    if (pixels_.empty() || n < startDelay || n < 0 || currentFrame >= n) {
        return;
    }
    bool changed = false;
    // Each record changes the picture left by the one before, so none may be left out. The surface
    // is uploaded once, after the last. At the end of the records currentFrame stays at the last
    // frame decoded.
    while (currentFrame < n) {
        if (!ReadAnimRecord()) {
            break;
        }
        DecodeAnimFrame();
        changed = true;
        ++currentFrame;
    }
    if (changed) {
        UploadFrame();
    }
}

// Needs avi_ open and pixels_ sized to the video. Faults are taken and logged whether or not the
// frame was fetched.
void DemoObject::ShowAvi(uint32_t frame) {
    // A damaged frame keeps the picture that is up; the reader names each one once.
    const bool fetched = avi_->ReadFrame(frame, pixels_.data());
    for (const platform::AviReader::FrameFault& fault : avi_->TakeFaults()) {
        LogFault(LogChannel::Video, sourcePath, "frame " + std::to_string(fault.frame) + ": " + fault.reason);
    }
    if (fetched) {
        UploadFrame();
    }
}

void DemoObject::OpenAvi(const std::string& path, int frame) {
    if (hasPicture != 0) {
        return;
    }
    if (aviOpen != 0) {
        ShowAviFrame(frame);
        return;
    }
    sourcePath = path;
    auto reader = std::make_unique<platform::AviReader>();
    std::string error;
    if (!reader->Open(path, error)) {
        LogFault(LogChannel::Video, path, error);
        return;
    }
    width = static_cast<uint32_t>(reader->Width());
    height = static_cast<uint32_t>(reader->Height());
    aviLength = reader->FrameCount();
    if (!CreateTile0()) {
        LogFault(LogChannel::Video, path, "video surface cannot be made");
        return;
    }
    // The reader is kept only once the surface exists, so a failed open leaves avi_ empty or as it
    // was. Both it and pixels_ must be in place before the first frame is shown.
    avi_ = std::move(reader);
    pixels_.assign(static_cast<size_t>(width) * height, 0);
    ShowAvi(0);
    currentFrame = startDelay;
    hasPicture = aviOpen = 1;
}

void DemoObject::ShowAviFrame(int n) {
    if (aviOpen == 0 || n < 0 || static_cast<uint32_t>(n) >= aviLength) {
        return;
    }
    uint32_t frame = 0;
    if (n < startDelay) {
        currentFrame = startDelay;
    } else {
        frame = static_cast<uint32_t>(n - startDelay);
        currentFrame = n;
    }
    ShowAvi(frame);
}

void DemoObject::AdvanceAviTo(int n) {
    // An equal frame is not decoded again. Frames are fetched by number, so unlike AdvanceAnimTo
    // this can jump over frames or go back.
    if (aviOpen == 0 || n < 0 || n < startDelay || static_cast<uint32_t>(n) >= aviLength || currentFrame == n) {
        return;
    }
    ShowAvi(static_cast<uint32_t>(n - startDelay));
    currentFrame = n;
}
