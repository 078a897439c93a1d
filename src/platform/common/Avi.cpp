// The AVI container walked chunk by chunk: RIFF 'AVI ' holds LIST 'hdrl' (a 'strl' list per
// stream with its 'strh' header and 'strf' format) and LIST 'movi' with the data chunks, named
// by the stream's two digits and 'db' or 'dc', possibly grouped in LIST 'rec '. The index chunk
// is not needed: the frames are found by walking 'movi', which also works for files without one.
#include "platform/Avi.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/Files.h"

namespace platform {

namespace {

constexpr int kMaxWidth = 2560;
constexpr int kMaxHeight = 1920;
constexpr uint32_t kMaxFrames = 1u << 20;
constexpr uint32_t kMaxChunk = 16u << 20;
constexpr int kMaxListDepth = 4;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionRle8 = 1;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
bool Is(const uint8_t* p, const char* fourcc) { return std::memcmp(p, fourcc, 4) == 0; }

struct FrameChunk {
    uint64_t offset = 0;
    uint32_t size = 0;
};

}  // namespace

struct AviReader::Impl {
    FileHandle file = kNoFile;
    std::vector<uint8_t> bytes;  // the whole file, when opened from memory
    uint64_t size = 0;

    int width = 0, height = 0;              // the picture
    int storedWidth = 0, storedHeight = 0;  // the bitmap in each frame
    bool topDown = false;
    uint32_t compression = 0;
    uint32_t frameCount = 0;
    std::vector<FrameChunk> frames;

    std::vector<uint8_t> canvas;  // the stored bitmap, top-down, storedWidth apart
    int64_t canvasFrame = -1;     // the frame the canvas holds; -1 none
    std::vector<uint8_t> chunk;
    std::vector<uint8_t> frameState;            // FrameState of each frame, learnt on decoding
    std::map<uint32_t, std::string> damage;     // the damaged frames and why
    std::vector<AviReader::FrameFault> faults;  // damage not yet taken by the caller

    // Stream header and format of the first video stream.
    bool haveVideo = false;
    int videoStream = -1;
    int streamsSeen = 0;
    int16_t frameRight = 0, frameBottom = 0;
    uint32_t length = 0;
    std::vector<uint8_t> format;
    uint64_t moviStart = 0, moviEnd = 0;
    bool haveMovi = false;

    ~Impl() {
        if (file != kNoFile) CloseFile(file);
    }

    bool ReadAt(uint64_t offset, void* out, size_t count) {
        if (offset > size || count > size - offset) return false;
        if (count == 0) return true;  // an empty frame chunk: there may be no buffer at all
        if (file == kNoFile) {
            std::memcpy(out, bytes.data() + offset, count);
            return true;
        }
        size_t got = 0;
        return SeekFile(file, static_cast<int64_t>(offset), SeekOrigin::Start) && ReadFile(file, out, count, got) &&
               got == count;
    }

    bool Fail(std::string& error, const char* reason) {
        error = reason;
        return false;
    }

    // The chunks of one list body [start, end).
    bool WalkList(uint64_t start, uint64_t end, int depth, bool inHeader, std::string& error) {
        if (depth > kMaxListDepth) return Fail(error, "lists nested too deep");
        uint64_t pos = start;
        while (pos + 8 <= end) {
            uint8_t head[12];
            if (!ReadAt(pos, head, 8)) return Fail(error, "chunk header past the end of the file");
            const uint32_t chunkSize = U32(head + 4);
            const uint64_t body = pos + 8;
            // A chunk cut short by the end of the file still counts as far as it goes: that is
            // how a copy broken off in the middle of 'movi' keeps its first frames.
            const uint64_t bodyEnd = std::min<uint64_t>(body + chunkSize, end);
            if (Is(head, "LIST")) {
                if (bodyEnd < body + 4 || !ReadAt(body, head + 8, 4)) return Fail(error, "list without a type");
                const uint8_t* type = head + 8;
                if (Is(type, "movi") && !inHeader) {
                    if (!haveMovi) {
                        haveMovi = true;
                        moviStart = body + 4;
                        moviEnd = bodyEnd;
                    }
                } else if (Is(type, "hdrl") || Is(type, "strl")) {
                    if (Is(type, "strl")) {
                        ++streamsSeen;
                    }
                    if (!WalkList(body + 4, bodyEnd, depth + 1, true, error)) return false;
                }
            } else if (inHeader && Is(head, "strh") && !haveVideo) {
                uint8_t strh[56] = {};
                const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(bodyEnd - body, sizeof strh));
                if (n < 36 || !ReadAt(body, strh, n)) return Fail(error, "stream header too short");
                if (Is(strh, "vids")) {
                    haveVideo = true;
                    videoStream = streamsSeen - 1;
                    length = U32(strh + 32);
                    if (n >= 56) {
                        frameRight = static_cast<int16_t>(U16(strh + 52));
                        frameBottom = static_cast<int16_t>(U16(strh + 54));
                    }
                }
            } else if (inHeader && Is(head, "strf") && haveVideo && videoStream == streamsSeen - 1 && format.empty()) {
                const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(bodyEnd - body, 40));
                if (n < 40) return Fail(error, "video format too short");
                format.resize(n);
                if (!ReadAt(body, format.data(), n)) return Fail(error, "video format past the end of the file");
            }
            pos = body + chunkSize + (chunkSize & 1);
        }
        return true;
    }

    bool CollectFrames(uint64_t start, uint64_t end, int depth, std::string& error) {
        if (depth > kMaxListDepth) return Fail(error, "lists nested too deep");
        const char tens = static_cast<char>('0' + videoStream / 10), ones = static_cast<char>('0' + videoStream % 10);
        uint64_t pos = start;
        while (pos + 8 <= end && frames.size() < kMaxFrames) {
            uint8_t head[12];
            if (!ReadAt(pos, head, 8)) break;
            const uint32_t chunkSize = U32(head + 4);
            const uint64_t body = pos + 8;
            if (Is(head, "LIST")) {
                if (chunkSize >= 4 && ReadAt(body, head + 8, 4) && Is(head + 8, "rec ")) {
                    if (!CollectFrames(body + 4, std::min<uint64_t>(body + chunkSize, end), depth + 1, error)) return false;
                }
            } else if (head[0] == tens && head[1] == ones && head[2] == 'd' && (head[3] == 'b' || head[3] == 'c')) {
                if (body + chunkSize > end) break;  // a frame cut short is no frame
                frames.push_back({body, chunkSize});
            }
            pos = body + chunkSize + (chunkSize & 1);
        }
        return true;
    }

    bool Parse(std::string& error) {
        uint8_t riff[12];
        if (!ReadAt(0, riff, 12) || !Is(riff, "RIFF") || !Is(riff + 8, "AVI ")) return Fail(error, "not an AVI file");
        const uint64_t end = std::min<uint64_t>(8 + uint64_t(U32(riff + 4)), size);
        if (!WalkList(12, end, 0, false, error)) return false;
        if (!haveVideo) return Fail(error, "no video stream");
        if (format.size() < 40) return Fail(error, "no video format");
        if (!haveMovi) return Fail(error, "no movie data");
        if (videoStream > 99) return Fail(error, "video stream number past 99");
        const int32_t biWidth = static_cast<int32_t>(U32(format.data() + 4));
        const int32_t biHeight = static_cast<int32_t>(U32(format.data() + 8));
        const uint16_t bits = U16(format.data() + 14);
        compression = U32(format.data() + 16);
        if (bits != 8) return Fail(error, "frames are not 8 bits per pixel");
        if (compression != kCompressionNone && compression != kCompressionRle8) return Fail(error, "codec not supported (only uncompressed and RLE8)");
        topDown = biHeight < 0;
        if (topDown && compression != kCompressionNone) return Fail(error, "top-down run-length frames");
        storedWidth = biWidth;
        storedHeight = biHeight < 0 ? (biHeight == INT32_MIN ? 0 : -biHeight) : biHeight;
        if (storedWidth < 1 || storedWidth > kMaxWidth || storedHeight < 1 || storedHeight > kMaxHeight) {
            return Fail(error, "picture size out of range");
        }
        width = frameRight > 0 ? std::min<int>(frameRight, storedWidth) : storedWidth;
        height = frameBottom > 0 ? std::min<int>(frameBottom, storedHeight) : storedHeight;
        if (!CollectFrames(moviStart, moviEnd, 0, error)) return false;
        frameCount = static_cast<uint32_t>(frames.size());
        if (length != 0) frameCount = std::min(frameCount, length);
        if (frameCount == 0) return Fail(error, "no frames");
        canvas.assign(static_cast<size_t>(storedWidth) * storedHeight, 0);
        frameState.assign(frameCount, kUnknown);
        return true;
    }

    size_t Stride() const { return (static_cast<size_t>(storedWidth) + 3) & ~size_t{3}; }

    bool LoadChunk(const FrameChunk& frame, std::string* error) {
        if (frame.size > kMaxChunk) {
            if (error) *error = "frame chunk too large";
            return false;
        }
        chunk.resize(frame.size);
        if (!ReadAt(frame.offset, chunk.data(), frame.size)) {
            if (error) *error = "frame unreadable";
            return false;
        }
        return true;
    }

    enum FrameState : uint8_t { kUnknown, kChange, kWhole, kDamaged };

    // A frame whose data cannot be used: it keeps the picture as it was and is reported once.
    void MarkDamaged(uint32_t n, const std::string& reason) {
        frameState[n] = kDamaged;
        damage.emplace(n, reason);
        faults.push_back({n, reason});
    }

    bool DecodeRaw(std::string* error) {
        const size_t stride = Stride();
        if (chunk.size() < stride * storedHeight) {
            if (error) *error = "uncompressed frame shorter than its picture";
            return false;
        }
        for (int row = 0; row < storedHeight; ++row) {
            const int target = topDown ? row : storedHeight - 1 - row;
            std::memcpy(canvas.data() + static_cast<size_t>(target) * storedWidth, chunk.data() + row * stride,
                        static_cast<size_t>(storedWidth));
        }
        return true;
    }

    // Run-length codes over the canvas as it stands: rows from the bottom up, runs that never
    // pass the row's end. With `apply` false the codes are only checked, so that a damaged frame
    // leaves the canvas untouched; `whole` then tells whether they paint every pixel (runs and
    // moves only ever go forward, so no pixel is painted twice).
    bool DecodeRle(bool apply, bool& whole, std::string& error) {
        auto bad = [&error](const char* reason) {
            error = reason;
            return false;
        };
        size_t pos = 0, painted = 0;
        int x = 0, y = 0;  // y counts rows from the bottom
        auto row = [this](int fromBottom) { return canvas.data() + static_cast<size_t>(storedHeight - 1 - fromBottom) * storedWidth; };
        while (pos + 2 <= chunk.size()) {
            const uint8_t count = chunk[pos], value = chunk[pos + 1];
            pos += 2;
            if (count > 0) {
                if (y >= storedHeight || x + count > storedWidth) return bad("run past the picture");
                if (apply) std::memset(row(y) + x, value, count);
                x += count;
                painted += count;
            } else if (value == 0) {
                x = 0;
                ++y;
            } else if (value == 1) {
                break;
            } else if (value == 2) {
                if (pos + 2 > chunk.size()) return bad("move cut short");
                x += chunk[pos];
                y += chunk[pos + 1];
                pos += 2;
                if (x > storedWidth || y > storedHeight) return bad("move past the picture");
            } else {
                if (pos + value > chunk.size()) return bad("literal run cut short");
                if (y >= storedHeight || x + value > storedWidth) return bad("literal run past the picture");
                if (apply) std::memcpy(row(y) + x, chunk.data() + pos, value);
                x += value;
                painted += value;
                pos += value + (value & 1);
            }
        }
        whole = painted == canvas.size();
        return true;
    }

    // One run-length frame over the canvas; a damaged one changes nothing.
    void ApplyRle(uint32_t i) {
        if (frameState[i] == kDamaged) return;
        std::string reason;
        bool whole = false;
        if (!LoadChunk(frames[i], &reason) || !DecodeRle(false, whole, reason)) return MarkDamaged(i, reason);
        DecodeRle(true, whole, reason);
        frameState[i] = whole ? kWhole : kChange;
    }

    bool Decode(uint32_t n, std::string* error) {
        auto result = [&]() {
            if (frameState[n] != kDamaged) return true;
            if (error) *error = damage[n];
            return false;
        };
        if (compression == kCompressionNone) {
            // An empty chunk repeats the frame before it, and so does a damaged one.
            for (int64_t i = n; i >= 0; --i) {
                const auto at = static_cast<uint32_t>(i);
                if (frames[at].size == 0 || frameState[at] == kDamaged) continue;
                if (canvasFrame == i) return result();
                std::string reason;
                if (LoadChunk(frames[at], &reason) && DecodeRaw(&reason)) {
                    frameState[at] = kWhole;
                    canvasFrame = i;
                    return result();
                }
                MarkDamaged(at, reason);
            }
            std::fill(canvas.begin(), canvas.end(), 0);
            canvasFrame = -1;
            return result();
        }
        // Run-length frames change the frame before them: go on from the canvas when it holds
        // an earlier frame, else from the last frame at or before n known to paint the whole
        // picture, else from a black canvas and frame 0. A damaged frame on the way is passed
        // over, so the frames after it go on from the picture before it until a whole one.
        uint32_t next = 0;
        if (canvasFrame >= 0 && canvasFrame <= n) {
            next = static_cast<uint32_t>(canvasFrame) + 1;
        } else {
            next = n;
            while (next > 0 && frameState[next] != kWhole) --next;
            if (frameState[next] != kWhole) std::fill(canvas.begin(), canvas.end(), 0);
        }
        for (uint32_t i = next; i <= n; ++i) {
            ApplyRle(i);
            canvasFrame = i;
        }
        return result();
    }
};

AviReader::AviReader() = default;
AviReader::~AviReader() = default;

bool AviReader::Open(const std::string& gamePath, std::string& error) {
    Close();
    auto impl = std::make_unique<Impl>();
    impl->file = OpenForRead(gamePath);
    if (impl->file == kNoFile) {
        error = "cannot be opened";
        return false;
    }
    const int64_t size = FileSize(impl->file);
    if (size < 0) {
        error = "size unreadable";
        return false;
    }
    impl->size = static_cast<uint64_t>(size);
    if (!impl->Parse(error)) return false;
    impl_ = std::move(impl);
    return true;
}

bool AviReader::OpenBytes(std::vector<uint8_t> bytes, std::string& error) {
    Close();
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    impl->size = impl->bytes.size();
    if (!impl->Parse(error)) return false;
    impl_ = std::move(impl);
    return true;
}

void AviReader::Close() { impl_.reset(); }
bool AviReader::IsOpen() const { return impl_ != nullptr; }
int AviReader::Width() const { return impl_ ? impl_->width : 0; }
int AviReader::Height() const { return impl_ ? impl_->height : 0; }
uint32_t AviReader::FrameCount() const { return impl_ ? impl_->frameCount : 0; }

bool AviReader::ReadFrame(uint32_t n, uint8_t* pixels, std::string* error) {
    if (!impl_ || n >= impl_->frameCount) {
        if (error) *error = "no such frame";
        return false;
    }
    if (!impl_->Decode(n, error)) return false;
    for (int y = 0; y < impl_->height; ++y) {
        std::memcpy(pixels + static_cast<size_t>(y) * impl_->width,
                    impl_->canvas.data() + static_cast<size_t>(y) * impl_->storedWidth, static_cast<size_t>(impl_->width));
    }
    return true;
}

std::vector<AviReader::FrameFault> AviReader::TakeFaults() {
    std::vector<FrameFault> taken;
    if (impl_) taken.swap(impl_->faults);
    return taken;
}

}  // namespace platform
