/*
 * Loads the sound effects into one master sample each and plays them as short-lived voices.
 * InitSoundEffects opens the device and fills SeMasters by effect id; PlaySe then passes a request
 * through the throttle and the copy limit and gives it a voice in a free entry of SeSlots. A
 * finished voice stays in its slot until the slot is reused or StopAllSe releases it.
 * ShutdownSoundEffects leaves the device open, because ShutdownMusic closes it afterwards.
 */
#include "sound/SoundEffects.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/BlockLock.h"
#include "engine/File.h"
#include "engine/GlobalBlock.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "sound/MusicPlayer.h"
#include "sound/RiffReader.h"

// The position in this list is the effect id that PlaySe takes and SeMasters is indexed by, so
// reordering names changes which sound an id plays.
const char* const SeNames[kSeCount] = {
    "SS030", "SS031", "ED1S04", "ED1S06", "SS027", "SS038", "SS029", "SS028", "SS046", "SS025",
    "SS001", "SS019", "SS022", "SS012", "SS002", "SS003", "SS004", "SS005", "SS006", "SS007",
    "SS008", "SS009", "SS010", "SS011", "SS013", "SS014", "SS015", "SS016", "SS017", "SS018",
    "SS020", "SS021", "SS023", "SS045", "SS063", "SS026", "SS032", "SS033", "SS034", "SS072",
    "SS036", "SS037", "SS039", "SS040", "SS041", "SS042", "SS043", "SS044", "SS047", "SS048",
    "SS049", "SS050", "SS051", "SS052", "SS053", "SS054", "SS055", "SS056", "SS057", "SS058",
    "SS059", "SS060", "SS061", "SS062", "SS024", "SS064", "SS065", "SS066", "SS067", "SS068",
    "SS069", "SS070", "SS071", "SS035", "SS100", "SS101", "SS102", "SS103", "SS104",
};

namespace {

constexpr size_t kLoadBufferSize = 1024 * 1024;

std::string SePath(const char* name) { return std::string("\\SE\\") + name + ".WAV"; }

// The whole file, or its first megabyte, into the load buffer; the bytes read, 0 on failure.
size_t LoadSeWavFile(const std::string& path, void* buffer, size_t capacity) {
    File file;
    if (!file.OpenRead(path.c_str())) return 0;
    const int64_t size = file.Size();
    if (size <= 0) return 0;
    // A file cut off here can still be used, since the WAV parser trims the data chunk to the
    // bytes loaded.
    const size_t count = static_cast<size_t>(std::min<int64_t>(size, capacity));
    return file.Read(buffer, count) ? count : 0;
}

bool CreateSoundBufferFromWav(int id, void* buffer, size_t capacity) {
    const std::string path = SePath(SeNames[id]);
    const size_t size = LoadSeWavFile(path, buffer, capacity);
    if (size == 0) {
        LogFault(LogChannel::Sound, path, "missing or unreadable");
        return false;
    }
    const char* why = nullptr;
    SeMasters[id] = CreateEffectSample(buffer, size, &why);
    if (SeMasters[id] == 0) LogFault(LogChannel::Sound, path, why);
    return SeMasters[id] != 0;
}

bool LoadSeMaster(int id, void* buffer, size_t capacity) {
    // A master already loaded counts as success and is not read again.
    if (SeMasters[id] != 0) return true;
    if (SeNames[id][0] == '\0') return false;
    return CreateSoundBufferFromWav(id, buffer, capacity);
}

bool SlotPlaying(const SeSlot& slot) {
    return slot.voice != 0 && platform::VoicePlaying(slot.voice);
}

// The 62 ms window: the first effect opens a window; within it the last effect is refused and
// one other is allowed. False when the request is refused.
bool PassThrottle(int id) {
    // Example with effects 5 and 7: at tick 1000 effect 5 opens a window; at 1020 effect 5 is
    // refused as the last one; at 1030 effect 7 takes the one extra place; at 1040 everything is
    // refused; from 1062 the next request opens a new window, even for the same effect.
    const uint32_t now = platform::Ticks();
    if (now - SeThrottle.windowStart >= kSeWindowMs) {
        SeThrottle.windowStart = now;
        SeThrottle.extraCount = 0;
        return true;
    }
    if (id == SeThrottle.lastId) return false;
    if (SeThrottle.extraCount != 0) return false;
    SeThrottle.extraCount = 1;
    return true;
}

void ReleaseSlot(SeSlot& slot) {
    if (slot.voice != 0) {
        platform::StopVoice(slot.voice);
        platform::DestroyVoice(slot.voice);
    }
    // The cleared id 0 is also a real effect id, so a slot's id means something only while its
    // voice is not 0.
    slot = SeSlot{0, 0};
}

}  // namespace

// Checks run from the cheapest to the device itself, and the first that fails sets the reason. A
// return of 0 means refused; on success the reason handed back is null.
uint32_t CreateEffectSample(const void* image, size_t size, const char** why) {
    const char* refusal = nullptr;
    WaveLayout layout;
    platform::PcmFormat format;
    if (!ParseWaveImage(image, size, layout)) {
        refusal = "not a WAV file with a format and a data chunk";
    } else if (layout.format.formatTag != 1) {
        refusal = "not plain PCM";
    } else {
        format.channels = layout.format.channels;
        format.rate = layout.format.rate;
        format.bits = layout.format.bits;
        const uint64_t frames = platform::ConvertedFrames(format, layout.dataSize);
        if (frames == 0) {
            refusal = "a PCM format the device cannot play, or no samples";
        } else if (frames > platform::kMaxSampleFrames) {
            // A very low rate would make gigabytes out of a small file.
            refusal = "too long once converted for the device (sample rate too low)";
        }
    }
    uint32_t sample = 0;
    if (refusal == nullptr) {
        sample = platform::CreateSample(
            format, static_cast<const uint8_t*>(image) + layout.dataOffset, layout.dataSize);
        if (sample == 0) refusal = "the device would not take its samples";
    }
    if (why != nullptr) *why = refusal;
    return sample;
}

void InitSoundEffects() {
    GlobalBlock loadBuffer;
    if (!loadBuffer.Allocate(kLoadBufferSize)) return;
    // Slots are overwritten without destroying their voices, so this must run while none of them
    // holds one.
    for (SeSlot& slot : SeSlots) slot = SeSlot{0, 0};
    if (!platform::OpenAudio()) {
        SoundReady = 0;
        return;
    }
    SoundReady = 1;
    // The first request after start-up opens a fresh window.
    SeThrottle = {platform::Ticks() - kSeWindowMs, -1, 0};
    {
        // The inner scope ends the lock before the block is freed.
        BlockLock buffer(&loadBuffer, kLoadBufferSize);
        for (int id = 0; id < kSeCount; ++id) {
            // One failure ends the loading: later effects keep a master of 0 and PlaySe returns
            // false for them, while SoundReady stays 1 and the effects already loaded still play.
            if (!LoadSeMaster(id, buffer.Data(), kLoadBufferSize)) {
                ShowErrorBox("効果音の読み込みに失敗しました %s", SeNames[id]);
                break;
            }
        }
    }
    loadBuffer.Free();
}

void ShutdownSoundEffects() {
    for (uint32_t& master : SeMasters) {
        if (master != 0) platform::DestroySample(master);
        // Zero makes PlaySe refuse the effect and lets LoadSeMaster load it again.
        master = 0;
    }
    StopAllSe();
}

// True also covers requests dropped on purpose: effects switched off, no device, throttled, too
// many copies or no free slot. False means a bad id, an effect that was not loaded or a voice that
// failed. Force skips only the throttle; the copy limit still holds.
bool PlaySe(int id, bool force) {
    if (id < 0 || id >= kSeCount) return false;
    if (EfcFlag == 0 || SoundReady == 0) return true;
    if (SeMasters[id] == 0) return false;
    if (!force && !PassThrottle(id)) return true;

    int copies = 0;
    SeSlot* free = nullptr;
    // One pass counts the sounding copies of this effect and finds the first slot that is not
    // playing, which may still hold a finished voice.
    for (SeSlot& slot : SeSlots) {
        const bool playing = SlotPlaying(slot);
        if (playing && slot.id == id) ++copies;
        if (!playing && !free) free = &slot;
    }
    if (copies >= kSeCopyLimit || !free) return true;

    // Set only once a slot is certain, and for forced effects too, so a normal repeat of a forced
    // effect within an open window is refused.
    SeThrottle.lastId = id;
    // Destroys the finished voice before its handle is overwritten below.
    ReleaseSlot(*free);
    // Every copy is a voice of its own that shares the effect's sample data.
    free->voice = platform::CreateVoice(SeMasters[id]);
    free->id = id;
    // The slot keeps the new id but has no voice, so it still counts as free.
    if (free->voice == 0) return false;
    // The volume is read at each play and set before the voice starts; the clamp keeps the index
    // inside the ten-entry table.
    platform::SetVoiceVolume(free->voice, VolumeTable[ClampVolumeIndex(VolumeSE)]);
    return platform::PlayVoice(free->voice);
}

// Stops every copy but keeps the voices in their slots, where PlaySe releases them on reuse.
void StopSe(int id) {
    if (id < 0 || id >= kSeCount) return;
    for (SeSlot& slot : SeSlots) {
        if (slot.voice != 0 && slot.id == id) platform::StopVoice(slot.voice);
    }
}

bool IsAnySePlaying() {
    for (const SeSlot& slot : SeSlots) {
        if (SlotPlaying(slot)) return true;
    }
    return false;
}

void StopAllSe() {
    for (SeSlot& slot : SeSlots) ReleaseSlot(slot);
}

void ShowErrorBox(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    // Text beyond 511 bytes is cut off, and the result still ends in a zero byte.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const std::string message = std::string("VELMORAND:") + text + "\r\n";
    platform::ShowMessageBox(message.c_str(), "ヴェルモランド");
}
