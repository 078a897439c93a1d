// Effect files as the start-up loads them, up to the whole 1 MB load buffer: the input is taken
// once as a WAV image as it stands, and once as a PCM format (tag, channels, rate, bits) and a
// data length that build a WAV image whose samples repeat the rest of the input. So the
// conversion for the device sees low rates and long data far past the fuzzer's input size, and
// must refuse what would not fit without allocating it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/ByteReader.h"
#include "platform/Audio.h"
#include "sound/SoundEffects.h"

namespace {

constexpr size_t kLoadBuffer = 1024 * 1024;
constexpr size_t kHeaderBytes = 44;

void PutU16(uint8_t* out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* out, size_t at, uint32_t v) {
    PutU16(out, at, static_cast<uint16_t>(v));
    PutU16(out, at + 2, static_cast<uint16_t>(v >> 16));
}

// Exactly the image's size, so that a read past its end is caught; not zeroed first, since
// every byte is written (zeroing and filling a megabyte byte by byte was most of the time).
struct Image {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
};

Image BuildImage(ByteReader& in) {
    const uint16_t tag = in.U16(), channels = in.U16(), bits = in.U16();
    const uint32_t rate = in.U32();
    const size_t dataBytes = in.U32() % (kLoadBuffer - kHeaderBytes + 1);
    if (in.Failed()) return {};
    Image built{std::make_unique_for_overwrite<uint8_t[]>(kHeaderBytes + dataBytes), kHeaderBytes + dataBytes};
    uint8_t* image = built.bytes.get();
    std::memcpy(image, "RIFF\0\0\0\0WAVEfmt ", 16);
    PutU32(image, 4, static_cast<uint32_t>(built.size - 8));
    PutU32(image, 16, 16);
    PutU16(image, 20, tag);
    PutU16(image, 22, channels);
    PutU32(image, 24, rate);
    PutU32(image, 28, rate * channels * (bits / 8));
    PutU16(image, 32, static_cast<uint16_t>(channels * (bits / 8)));
    PutU16(image, 34, bits);
    std::memcpy(image + 36, "data", 4);
    PutU32(image, 40, static_cast<uint32_t>(dataBytes));
    // The rest of the input, repeated: copied once, then the filled part doubled; zeros when
    // nothing is left.
    uint8_t* data = image + kHeaderBytes;
    const size_t patternBytes = std::min(in.Left(), dataBytes);
    if (patternBytes == 0) {
        std::memset(data, 0, dataBytes);
        return built;
    }
    std::memcpy(data, in.Data() + in.Position(), patternBytes);
    for (size_t filled = patternBytes; filled < dataBytes; filled *= 2) {
        std::memcpy(data + filled, data, std::min(filled, dataBytes - filled));
    }
    return built;
}

void Load(const void* image, size_t size) {
    const char* why = nullptr;
    const uint32_t sample = CreateEffectSample(image, size, &why);
    if ((sample == 0) == (why == nullptr)) __builtin_trap();  // a refusal always says why
    if (sample != 0) platform::DestroySample(sample);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool open = platform::OpenAudio();
    if (!open) return 0;
    Load(data, size);
    ByteReader in(data, size);
    const Image image = BuildImage(in);
    if (image.size != 0) Load(image.bytes.get(), image.size);
    return 0;
}
