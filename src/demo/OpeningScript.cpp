// Loading the opening script. Every count, index, span and string length in it is checked: a
// command that names a cue, track, slot or cel that does not exist, or a span the arrays cannot
// hold, is left out with a log line; a binary file that ends inside a command or holds an
// unknown opcode ends the load there (what was made before stays and plays).
#include "demo/OpeningScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "demo/OpeningPlayer.h"
#include "engine/ByteReader.h"
#include "engine/File.h"
#include "engine/Log.h"

namespace {

// The limits work in different ways. A script over 8 MiB, a binary string over 255 bytes or a
// folder over 119 characters is refused, while a token over 254 characters and the cue, device and
// cel names are cut to length without a log line.
constexpr size_t kMaxScriptSize = 8u << 20;
constexpr size_t kMaxToken = 254;
constexpr uint32_t kMaxStringLength = 255;
constexpr size_t kCueNameLength = 19;
constexpr size_t kDirectoryLength = 119;
constexpr size_t kDeviceNameLength = 19;
constexpr size_t kCelNameLength = 29;
// Serves both as the size of the group flags and as the most arguments one Matome reads, so a list
// without its closing -1 still ends.
constexpr int kGroupFlags = 266;
constexpr uint32_t kMaxArrayLength = 0xFFFF;
constexpr int kOpcodeCount = 21;

// Saturates instead of wrapping: 5000000000 becomes INT32_MAX. The ramp arithmetic is done in 64
// bits and comes back through here.
int32_t Narrow(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Numbers of the text form: leading blanks, an optional sign, digits; anything else is 0.
int32_t TextNumber(const std::string& token) {
    // Spaces never arrive from ReadScriptToken, which drops them, but a tab does, so it is skipped
    // here.
    size_t i = 0;
    while (i < token.size() && (token[i] == '\t' || token[i] == ' ')) ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
    int64_t value = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        // The cap at 2^32 is applied per digit, so a long run of digits cannot overflow the 64-bit
        // value. It lies beyond the int32 range on both sides, so Narrow still saturates with the
        // right sign. Digits before a stray character count: "12a" gives 12.
        value = std::min<int64_t>(value * 10 + (token[i] - '0'), int64_t{1} << 32);
    }
    return Narrow(negative ? -value : value);
}

// The arguments of one command, from the binary form or from the tokens of the text form. A
// binary file that ends inside them clears `ok`.
struct Args {
    Args(const uint8_t* d, size_t n, bool isText) : data(d), size(n), text(isText) {}
    const uint8_t* data;
    size_t size;
    bool text;
    size_t pos = 0;             // text form: the next byte
    // Starts empty; Binary puts the real reader here before the first command. The text form reads
    // through data, size and pos instead.
    ByteReader binary{nullptr, 0};
    bool ok = true;
    // Number and String overwrite this, so after a command it holds that command's last argument.
    // The keyword loop in Text goes on comparing with that value.
    std::string token;  // text form: the token now in the buffer

    int32_t Number() {
        if (text) {
            token = ReadScriptToken(data, size, pos);
            return TextNumber(token);
        }
        const int32_t v = binary.S32();
        ok = binary.Ok();
        return v;
    }
    // A binary string is a 32-bit length, that many characters and one more byte: length 3 takes 4
    // bytes after the length. A negative length turns into a huge unsigned one and is refused by
    // the limit. The result ends at the first zero byte, even when the length says more.
    std::string String() {
        if (text) {
            token = ReadScriptToken(data, size, pos);
            return token;
        }
        const auto length = static_cast<uint32_t>(Number());
        const uint8_t* chars = ok && length <= kMaxStringLength ? binary.Take(size_t{length} + 1) : nullptr;
        if (chars == nullptr) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(chars), length);
        return s.substr(0, s.find('\0'));
    }
};

// State that lives from one command to the next. Object picks a slot and resets the options, View
// and ColorKey store values, and Delete builds the DemoTrack from them; Mode, Load and the ramps
// then fill that track and are refused while the slot is empty. The first three members are set by
// position in LoadScript, so their order matters.
struct Loader {
    OpeningPlayer& player;
    const std::string& path;
    const char* const* folders;
    bool text = false;
    int currentTrack = -1;
    int spanStart = 0, spanEnd = 0;
    int32_t loop = 0;
    uint8_t keyed = 0;
    uint32_t reserved = 0;
    uint8_t keyIndex = 0;
    std::array<bool, kGroupFlags> group{};
    int32_t seek = 0;

    void Refuse(const char* command, const std::string& reason) const { LogFault(LogChannel::Opening, path, std::string(command) + ": " + reason); }

    // Gives the track that the commands now act on, or logs the refusal and gives null, so callers
    // just return on null. After Play this is a sound track, not a picture track.
    DemoTrack* Track(const char* command) const {
        DemoTrack* track = currentTrack >= 0 ? player.tracks[static_cast<size_t>(currentTrack)].get() : nullptr;
        if (track == nullptr) Refuse(command, "no track made yet");
        return track;
    }

    // A span the arrays can hold: frames 0..65535, start <= end.
    bool SpanFits(const char* command, int start, int end, uint32_t extra) const {
        // The order of the tests matters: once start and end are known to lie in 0..65535, the
        // subtraction cannot overflow. `extra` is what the caller adds to end - start for the
        // array length, 1 in Delete and 2 in Play, and kArraySpare comes on top.
        if (start < 0 || end < start || end > 0xFFFF || uint32_t(end - start) + extra + kArraySpare > kMaxArrayLength) {
            Refuse(command, "span " + std::to_string(start) + ".." + std::to_string(end) + " out of range");
            return false;
        }
        return true;
    }

    // Runs `store(t)` for t0..t1 within the track's span (t0 outside it: nothing).
    template <typename Store>
    static void Ramp(const DemoTrack& track, int32_t t0, int32_t t1, Store store) {
        // Ramp times count from the track's own first frame, not from the start of the movie: a
        // track over frames 100..160 takes t from 0 to 60. An end past the span is cut there, and
        // t1 below t0 stores nothing.
        const int32_t span = track.spanEnd - track.spanStart;
        if (t0 < 0 || t0 > span) return;
        for (int32_t t = t0; t <= std::min(t1, span); ++t) store(t);
    }
    template <typename T>
    static void Put(std::vector<T>& array, int32_t t, int32_t value) {
        // The value also goes one place further, so the entry after a ramp holds its last value.
        // Within a ramp the next step overwrites it: a ramp over 0..3 leaves index 4 equal to
        // index 3. A negative index becomes huge in the cast and fails the size test.
        for (int32_t i : {t, t + 1}) {
            if (static_cast<size_t>(i) < array.size()) array[static_cast<size_t>(i)] = static_cast<T>(value);
        }
    }

    void Play(Args& a) {
        // Separate declarators are evaluated from left to right, which keeps the reads in file
        // order; as arguments of one call they would have no fixed order. The other commands rely
        // on this too. Reading comes before the range checks, so a refused command still leaves
        // the reader at the next one.
        const int32_t cue = a.Number(), start = a.Number(), end = a.Number(), number = a.Number();
        const std::string name = a.String();
        if (!a.ok) return;
        if (cue < 0 || cue >= kCueCount) return Refuse("Play", "cue " + std::to_string(cue) + " out of range");
        if (!SpanFits("Play", start, end, 2)) return;
        player.cueStart[cue] = static_cast<uint16_t>(start);
        player.cueEnd[cue] = static_cast<uint16_t>(end);
        player.cueNumber[cue] = static_cast<uint8_t>(number);
        player.cueName[cue] = name.substr(0, kCueNameLength);
        // Cue 3 gets slot 243. The commands that follow act on this sound track until the next
        // Object or Play; Finish removes it, while the cue's frames stay in the player's arrays.
        currentTrack = kPictureTracks + cue;
        auto track = std::make_unique<DemoTrack>(static_cast<uint32_t>(end - start + 2), true);
        track->spanStart = static_cast<uint16_t>(start);
        track->spanEnd = static_cast<uint16_t>(end);
        player.tracks[static_cast<size_t>(currentTrack)] = std::move(track);
        spanStart = start;
        spanEnd = end;
    }
    void Seek(Args& a) {
        const int32_t v = a.Number();
        // Kept in the loader and given to the player by Finish, so its place in the script does
        // not matter. The value wraps to 16 bits: 65537 becomes 1.
        if (a.ok) seek = v & 0xFFFF;
    }
    void Last(Args& a) {
        const int32_t v = a.Number();
        if (a.ok) player.lastFrame = static_cast<uint32_t>(v) & 0xFFFF;
    }
    void St(Args& a) {
        const int32_t v = a.Number();
        if (!a.ok) return;
        if (DemoTrack* t = Track("St")) t->freeBehind = static_cast<uint8_t>(v);
    }
    void Device(Args& a) {
        const int32_t slot = a.Number();
        std::string device;
        // The text form has slot, device, folder and number; the binary form has just slot and
        // folder, so the other two stay empty and 0.
        if (text) device = a.String();
        std::string folder = a.String();
        const int32_t number = text ? a.Number() : 0;
        if (!a.ok) return;
        if (slot < 0) return Refuse("Device", "negative slot");
        // Slots beyond the third wrap round: slot 4 sets directory 1.
        const int s = slot % kPathSlots;
        if (folder.size() > kDirectoryLength) return Refuse("Device", "folder longer than 119 characters");
        // The script names folders inside the program folder only.
        if (!folder.empty() && (folder[0] == '\\' || folder[0] == '/' || folder.find(':') != std::string::npos ||
                                folder.find("..") != std::string::npos)) {
            return Refuse("Device", "folder '" + folder + "' leaves the program folder");
        }
        if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
        // A folder from the caller of LoadScript wins over the script's. It is taken as it stands,
        // so the caller supplies the closing backslash; only the script's folder gets one added
        // above.
        player.directories[s] = folders[s] != nullptr ? std::string(folders[s]) : folder;
        player.deviceName[s] = device.substr(0, kDeviceNameLength);
        player.deviceNumber[s] = static_cast<uint32_t>(number);
    }
    void Object(Args& a) {
        const int32_t track = a.Number();
        if (!a.ok) return;
        // These options belong to one track and must not leak into the next. spanStart is not
        // among them: without a new View it keeps the value of the last View or Play.
        loop = 0;
        keyed = 0;
        reserved = 0;
        keyIndex = 0;
        group.fill(false);
        if (track < 0 || track >= kPictureTracks) {
            // With no current track, the commands meant for the refused one are refused as well
            // instead of changing the track chosen before.
            currentTrack = -1;
            return Refuse("Object", "track " + std::to_string(track) + " out of range");
        }
        currentTrack = track;
        player.lastTrack = std::max(player.lastTrack, track);
    }
    void Matome(Args& a) {
        // Flags add up over several Matome commands until the next Object clears them. Numbers
        // outside the track slots are passed over, and -1 ends the list. The flags say which
        // tracks GroupMove shifts.
        for (int i = 0; i < kGroupFlags; ++i) {
            const int32_t track = a.Number();
            if (track == -1) break;
            if (track >= 0 && track < kTrackSlots) group[static_cast<size_t>(track)] = true;
        }
    }
    void View(Args& a) {
        const int32_t v = a.Number();
        // Takes effect when Delete builds the track; the range is checked there, together with the
        // end.
        if (a.ok) spanStart = v;
    }
    void Loop(Args& a) {
        const int32_t v = a.Number();
        // Read by NumberTo2 alone: nonzero makes its ramp repeat to the end of the track.
        if (a.ok) loop = v;
    }
    void Delete(Args& a) {
        const int32_t v = a.Number();
        if (!a.ok) return;
        // Despite its name the command creates the track, with this as its last frame. View 100
        // and Delete 160 make 61 frames, 0..60 for the ramps.
        spanEnd = v;
        if (currentTrack < 0 || currentTrack >= kPictureTracks) return Refuse("Delete", "no picture track chosen");
        if (!SpanFits("Delete", spanStart, spanEnd, 1)) return;
        auto track = std::make_unique<DemoTrack>(static_cast<uint32_t>(spanEnd - spanStart + 1), false);
        track->spanStart = static_cast<uint16_t>(spanStart);
        track->spanEnd = static_cast<uint16_t>(spanEnd);
        track->keyed = keyed;
        track->reserved = reserved;
        track->keyIndex = keyIndex;
        track->displayMode = player.displayMode;
        // Replaces and destroys whatever the slot held, ramps and cels included. Commands that
        // fill the track must therefore come after this one, and ColorKey before it, since the key
        // values were copied just above.
        player.tracks[static_cast<size_t>(currentTrack)] = std::move(track);
    }
    void Mode(Args& a) {
        const int32_t v = a.Number();
        if (!a.ok) return;
        if (DemoTrack* t = Track("Mode")) t->mode = static_cast<uint16_t>(v);
    }
    void ColorKey(Args& a) {
        const int32_t k = a.Number(), r = a.Number(), key = a.Number();
        if (!a.ok) return;
        keyed = static_cast<uint8_t>(k);
        reserved = static_cast<uint32_t>(r);
        keyIndex = static_cast<uint8_t>(key);
    }
    bool IsGroupTrack() const {
        const DemoTrack* t = currentTrack >= 0 ? player.tracks[static_cast<size_t>(currentTrack)].get() : nullptr;
        // The first cel's type decides, so Load must come before a MoveTo that is to move the
        // group. In the binary form this is always false.
        return text && t != nullptr && t->celTypes[0] == kCelGroup;
    }
    void MoveTo(Args& a, bool eased) {
        int32_t v[8] = {};
        // The order is t0, t1, start x and y, end x and y, then p and q for the eased form.
        // Without them p and q stay 0 and are not used.
        for (int i = 0; i < (eased ? 8 : 6); ++i) v[i] = a.Number();
        if (!a.ok) return;
        DemoTrack* track = Track(eased ? "MoveTo2" : "MoveTo");
        if (track == nullptr) return;
        const int32_t t0 = v[0], t1 = v[1], p = v[6], q = v[7];
        // A packed first tangent gives x and y their own divisor and speed.
        const bool packed = eased && p <= -1000;
        // EaseValue takes the divisor for x from the hundreds of -p / 1000 and, with the sign
        // turned, the one for y from the last two digits. For p = -302000 and q = 504497, x gets
        // divisor 3 and speed 504 - 500 = 4, y gets divisor 2 and speed 497 - 500 = -3. The
        // negation is done in 64 bits because INT32_MIN has no positive counterpart.
        const int32_t px = p, qx = packed ? q / 1000 - 500 : q, py = packed ? Narrow(-int64_t{p}) : p, qy = packed ? q % 1000 - 500 : q;
        auto xAt = [&](int32_t t) { return eased ? EaseValue(t0, t1, v[2], v[4], t, px, qx) : LerpValue(t0, t1, v[2], v[4], t); };
        auto yAt = [&](int32_t t) { return eased ? EaseValue(t0, t1, v[3], v[5], t, py, qy) : LerpValue(t0, t1, v[3], v[5], t); };
        if (IsGroupTrack()) {
            return GroupMove(*track, t0, t1, xAt, yAt);
        }
        Ramp(*track, t0, t1, [&](int32_t t) {
            Put(track->x, t, xAt(t));
            Put(track->y, t, yAt(t));
        });
        // A ramp given by speed may not have reached its target at t1, so the end point is stored
        // exactly. The test looks at t1 alone, so this happens even when Ramp stored nothing.
        if (t1 >= 0 && t1 <= track->spanEnd - track->spanStart) {
            Put(track->x, t1, v[4]);
            Put(track->y, t1, v[5]);
        }
    }
    template <typename X, typename Y>
    void GroupMove(const DemoTrack& self, int32_t t0, int32_t t1, X xAt, Y yAt) {
        // Here the ramp values are offsets added to the flagged tracks, not positions of the group
        // track. The additions happen at load time, so members must already be made and have their
        // own moves, and a second group move adds to the first. Put is not used: its extra write
        // would add an offset to the following frame as well.
        Ramp(self, t0, t1, [&](int32_t t) {
            const int32_t dx = xAt(t), dy = yAt(t);
            for (int j = 0; j < kTrackSlots; ++j) {
                DemoTrack* other = player.tracks[static_cast<size_t>(j)].get();
                if (other == nullptr || !group[static_cast<size_t>(j)] || j == currentTrack) continue;
                // Converts the group's time to the member's own: with the group starting at frame
                // 100 and the member at 90, t = 5 is the member's entry 15. Frames outside the
                // member's span are left alone.
                const int32_t k = (self.spanStart - other->spanStart) + t;
                if (k < 0 || k > other->spanEnd - other->spanStart || static_cast<size_t>(k) >= other->x.size()) continue;
                const auto at = static_cast<size_t>(k);
                // A ramp value may be any 32-bit number: the sum wraps to 16 bits like the arrays.
                auto add = [](int16_t& value, int32_t d) { value = static_cast<int16_t>(int64_t{value} + d); };
                add(other->x[at], dx);
                add(other->clipRight[at], dx);
                add(other->clipLeft[at], dx);
                add(other->y[at], dy);
                add(other->clipBottom[at], dy);
                add(other->clipTop[at], dy);
                // The clip edges move with the picture but are held to the screen. The clamped
                // value is what gets stored, so a later group move starts from it and not from the
                // edge before clamping.
                other->clipRight[at] = std::min<int16_t>(other->clipRight[at], platform::kScreenWidth);
                other->clipLeft[at] = std::max<int16_t>(other->clipLeft[at], 0);
                other->clipTop[at] = std::max<int16_t>(other->clipTop[at], 0);
                other->clipBottom[at] = std::min<int16_t>(other->clipBottom[at], platform::kScreenHeight);
            }
        });
    }
    // PowerTo, NumberTo and their eased forms.
    void ByteRamp(Args& a, bool eased, bool number) {
        // The order is t0, t1, first value, last value, then p and q for the eased forms. Results
        // are stored as bytes, so 300 wraps to 44.
        int32_t v[6] = {};
        for (int i = 0; i < (eased ? 6 : 4); ++i) v[i] = a.Number();
        if (!a.ok) return;
        DemoTrack* track = Track(number ? "NumberTo" : "PowerTo");
        if (track == nullptr) return;
        std::vector<uint8_t>& array = number ? track->pictureNumber : track->power;
        const int32_t t0 = v[0], t1 = v[1];
        if (number && eased && loop != 0) {
            // The ramp repeats every D + 1 frames to the end of the track.
            const int64_t d = int64_t{t1} - t0, span = track->spanEnd - track->spanStart;
            // A negative length could make the step d + 1 zero or less, and the loop below would
            // not end.
            if (d < 0 || t0 < 0) return;
            // With t0 = 0 and t1 = 3 the ramp starts again at 0, 4, 8 and so on, each time with
            // its own start as time zero. The loops stop before `span`; the second write of Put
            // fills that last entry.
            for (int64_t s = t0; s < span; s += d + 1) {
                for (int64_t t = s; t <= s + d && t < span; ++t) {
                    Put(array, static_cast<int32_t>(t),
                        EaseValue(static_cast<int32_t>(s), Narrow(s + d), v[2], v[3], static_cast<int32_t>(t), v[4], v[5]));
                }
            }
            return;
        }
        Ramp(*track, t0, t1, [&](int32_t t) {
            Put(array, t, eased ? EaseValue(t0, t1, v[2], v[3], t, v[4], v[5]) : LerpValue(t0, t1, v[2], v[3], t));
        });
    }
    void ClipTo(Args& a, bool eased) {
        int32_t v[12] = {};
        for (int i = 0; i < (eased ? 12 : 10); ++i) v[i] = a.Number();
        if (!a.ok) return;
        DemoTrack* track = Track(eased ? "ClipTo2" : "ClipTo");
        if (track == nullptr) return;
        const int32_t t0 = v[0], t1 = v[1];
        // This order must match the arguments: four start values from v[2] and four end values
        // from v[6], both as left, top, right, bottom. The easing pair follows at v[10].
        std::vector<int16_t>* edges[4] = {&track->clipLeft, &track->clipTop, &track->clipRight, &track->clipBottom};
        Ramp(*track, t0, t1, [&](int32_t t) {
            for (int e = 0; e < 4; ++e) {
                const int32_t from = v[2 + e], to = v[6 + e];
                Put(*edges[e], t, eased ? EaseValue(t0, t1, from, to, t, v[10], v[11]) : LerpValue(t0, t1, from, to, t));
            }
        });
    }
    void Load(Args& a) {
        const int32_t start = a.Number(), parameter = a.Number(), slot = a.Number(), type = a.Number();
        const std::string name = a.String();
        if (!a.ok) return;
        DemoTrack* track = Track("Load");
        if (track == nullptr) return;
        if (slot < 0 || slot >= kPathSlots) return Refuse("Load", "path slot " + std::to_string(slot) + " out of range");
        track->celStart[0] = static_cast<uint16_t>(start);
        track->celParameter = parameter;
        track->pathSlots[0] = static_cast<uint8_t>(slot);
        // A second name goes into its own list and the cel is stored as kCelMemory, so
        // kCelSecondName itself never reaches celTypes here.
        if (type == kCelSecondName) {
            track->secondNames[0] = name.substr(0, kCelNameLength);
            track->celTypes[0] = kCelMemory;
        } else {
            track->celNames[0] = name.substr(0, kCelNameLength);
            track->celTypes[0] = static_cast<uint8_t>(type);
        }
        // A single cel replaces an earlier batch: the count drops to 1 and the batch mark is
        // cleared.
        track->celCount = 1;
        track->batch = 0;
        // The player keeps one such track; the last one loaded wins.
        if (type == kCelClearRect) player.clearRectTrack = currentTrack;
    }
    // LoadBat (text only, a step of 2) and LoadBat2.
    void LoadBat(Args& a, bool withStep) {
        const int32_t start = a.Number(), slot = a.Number();
        const std::string name = a.String();
        // The step is read just for LoadBat2, since LoadBat has no such argument. Zero or less
        // becomes 1, so start frames advance from cel to cel.
        const int32_t first = a.Number(), last = a.Number(), step = withStep ? std::max(a.Number(), 1) : 2;
        if (!a.ok) return;
        const char* command = withStep ? "LoadBat2" : "LoadBat";
        DemoTrack* track = Track(command);
        if (track == nullptr) return;
        if (slot < 0 || slot >= kPathSlots) return Refuse(command, "path slot out of range");
        if (first < 0 || last >= kTrackCels || first > last) return Refuse(command, "cels out of range");
        // The binary form names archive entries: a slot digit and a number that counts up.
        int archive = -1;
        int64_t entry = 0;
        if (!text) {
            // At most ten digits, one for the archive and up to nine for the entry, so std::stoll
            // cannot overflow. A bad name is logged but does not stop the command: the cels are
            // still set up, with empty names.
            if (name.size() < 2 || name.size() > 10 || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                Refuse(command, "entry name '" + name + "' is not a digit and a number");
            } else {
                archive = name[0] - '0';
                entry = std::stoll(name.substr(1));
            }
        }
        // Counts from cel 0 even when `first` is higher, and cels below `first` keep what they
        // held. A batch for 0..9 followed by one for 10..19 thus gives 20 cels.
        track->celCount = static_cast<uint32_t>(last) + 1;
        track->batch = 1;
        for (int32_t i = first; i <= last; ++i) {
            const auto c = static_cast<size_t>(i);
            track->celTypes[c] = kCelTiles;
            // Start frames are 16-bit: a huge start or step wraps there instead of overflowing.
            track->celStart[c] = static_cast<uint16_t>(int64_t{start} + int64_t{i - first} * step);
            track->pathSlots[c] = static_cast<uint8_t>(slot);
            std::string cel;
            if (text) {
                // The text form puts the cel index itself into the pattern. On failure the name
                // may be half built, so it is emptied.
                if (!FormatCelName(name, i, cel)) cel.clear();
            } else if (archive >= 0) {
                char buffer[32];
                // The entry number counts from `first`: name "10250" with first = 0 gives "10252."
                // for cel 2. Entries below 1000 are padded to four digits.
                std::snprintf(buffer, sizeof buffer, "%d%04lld.", archive, static_cast<long long>(entry + (i - first)));
                cel = buffer;
            }
            track->celNames[c] = cel.substr(0, kCelNameLength);
        }
    }

    using Command = void (Loader::*)(Args&);
    // The command tables need members that take just Args, so these wrappers fix the variant
    // flags.
    void MoveToPlain(Args& a) { MoveTo(a, false); }
    void MoveToEased(Args& a) { MoveTo(a, true); }
    void PowerTo(Args& a) { ByteRamp(a, false, false); }
    void PowerTo2(Args& a) { ByteRamp(a, true, false); }
    void NumberTo(Args& a) { ByteRamp(a, false, true); }
    void NumberTo2(Args& a) { ByteRamp(a, true, true); }
    void ClipToPlain(Args& a) { ClipTo(a, false); }
    void ClipToEased(Args& a) { ClipTo(a, true); }
    void LoadBat1(Args& a) { LoadBat(a, false); }
    void LoadBat2(Args& a) { LoadBat(a, true); }

    bool Binary(const std::vector<uint8_t>& bytes) {
        // The position in this table is the opcode in the file, so entries must not be moved.
        // Entry 0 is a placeholder that the range test keeps from being called. Matome and LoadBat
        // have no opcode.
        static constexpr Command kByOpcode[kOpcodeCount + 1] = {
            nullptr,        &Loader::Play,     &Loader::Seek,        &Loader::Last,      &Loader::St,
            &Loader::Device, &Loader::Object,  &Loader::View,        &Loader::Loop,      &Loader::Delete,
            &Loader::Mode,  &Loader::ColorKey, &Loader::MoveToPlain, &Loader::MoveToEased, &Loader::PowerTo,
            &Loader::PowerTo2, &Loader::NumberTo, &Loader::NumberTo2, &Loader::ClipToPlain, &Loader::ClipToEased,
            &Loader::Load,  &Loader::LoadBat2,
        };
        Args a(bytes.data(), bytes.size(), false);
        a.binary = ByteReader(bytes.data(), bytes.size());
        a.binary.Skip(2);  // "BI"
        // One to three bytes left at the end are ignored, as they cannot hold an opcode.
        while (a.binary.Left() >= 4) {
            // The cast makes a negative opcode huge, so the upper limit catches it.
            const auto opcode = static_cast<uint32_t>(a.Number());
            if (opcode < 1 || opcode > kOpcodeCount) {
                LogFault(LogChannel::Opening, path, "unknown opcode " + std::to_string(opcode) + " at byte " + std::to_string(a.binary.Position() - 4));
                return false;
            }
            (this->*kByOpcode[opcode])(a);
            if (!a.ok) {
                LogFault(LogChannel::Opening, path, "ends inside the arguments of opcode " + std::to_string(opcode));
                return false;
            }
        }
        return true;
    }

    void Text(const std::vector<uint8_t>& bytes) {
        struct Keyword {
            const char* word;
            Command run;
            int group;  // 0 any track; 1 only a group track; -1 only another track
        };
        // MoveTo and MoveTo2 have two rows each, of which one fits the current track; both run the
        // same method, which tests for a group again. With no track the -1 row runs and the
        // refusal is logged. Because of the fall-through described below, the order of rows is
        // part of the behaviour.
        static const Keyword kKeywords[] = {
            {"Play", &Loader::Play, 0},          {"Seek", &Loader::Seek, 0},
            {"Last", &Loader::Last, 0},          {"St", &Loader::St, 0},
            {"Device", &Loader::Device, 0},      {"Object", &Loader::Object, 0},
            {"View", &Loader::View, 0},          {"Matome", &Loader::Matome, 0},
            {"Loop", &Loader::Loop, 0},          {"Delete", &Loader::Delete, 0},
            {"Mode", &Loader::Mode, 0},          {"ColorKey", &Loader::ColorKey, 0},
            {"MoveTo", &Loader::MoveToPlain, -1}, {"MoveTo", &Loader::MoveToPlain, 1},
            {"MoveTo2", &Loader::MoveToEased, 1}, {"MoveTo2", &Loader::MoveToEased, -1},
            {"PowerTo", &Loader::PowerTo, 0},    {"PowerTo2", &Loader::PowerTo2, 0},
            {"NumberTo", &Loader::NumberTo, 0},  {"NumberTo2", &Loader::NumberTo2, 0},
            {"ClipTo", &Loader::ClipToPlain, 0}, {"ClipTo2", &Loader::ClipToEased, 0},
            {"Load", &Loader::Load, 0},          {"LoadBat", &Loader::LoadBat1, 0},
            {"LoadBat2", &Loader::LoadBat2, 0},
        };
        Args a(bytes.data(), bytes.size(), true);
        while (a.pos < bytes.size()) {
            // "Seek(10)" and a CR LF give "Seek", "10" and two empty tokens. Empty and unknown
            // tokens match no keyword and are passed over without a log line.
            a.token = ReadScriptToken(bytes.data(), bytes.size(), a.pos);
            // After a command the comparisons go on down the list with its last argument, so
            // an argument that spells a later keyword runs that command too.
            for (const Keyword& k : kKeywords) {
                if (a.token != k.word || (k.group != 0 && IsGroupTrack() != (k.group == 1))) continue;
                (this->*k.run)(a);
            }
        }
    }

    void Finish() {
        // Sound tracks served as targets for the commands after Play. This and the clearing below
        // must wait until the last command has run, because ramps and group moves still write to
        // these arrays.
        for (int i = kPictureTracks; i < kTrackSlots; ++i) player.tracks[static_cast<size_t>(i)].reset();
        for (auto& track : player.tracks) {
            if (track && track->IsPaletteTrack()) {
                // Palette tracks use only their power and picture numbers.
                for (auto* array : {&track->x, &track->y, &track->clipTop, &track->clipBottom, &track->clipLeft, &track->clipRight}) {
                    array->clear();
                    array->shrink_to_fit();
                }
            }
        }
        player.currentFrame = static_cast<uint32_t>(seek) & 0xFFFF;
    }
};

}  // namespace

// The division truncates toward zero: from 0 to 5 over 0..10, t = 3 gives 15 / 10 = 1, and toward
// -5 it gives -1. Equal times give the end value, which also avoids dividing by zero. t is not
// limited here; callers keep it inside the ramp.
int32_t LerpValue(int32_t t0, int32_t t1, int32_t a, int32_t b, int32_t t) {
    if (t1 == t0) return b;
    return Narrow(a + (int64_t{t} - t0) * (int64_t{b} - a) / (int64_t{t1} - t0));
}

// p selects the form. At 1000 or more, or -1000 or less, it carries a divisor and the value moves
// q / divisor a frame. Otherwise p and q are the start and end slopes of a cubic curve in percent,
// where 100 is the slope of the straight line.
int32_t EaseValue(int32_t t0, int32_t t1, int32_t a, int32_t b, int32_t t, int32_t p, int32_t q) {
    int64_t divisor = 0;
    if (p <= -1000) {
        divisor = std::max<int64_t>((-int64_t{p}) / 1000 / 100, 1);
    } else if (p >= 1000) {
        divisor = (p / 1000) % 100;
        if (divisor == 0) divisor = 1;
    }
    if (divisor != 0) {
        // With a = 0, b = 10, q = 4 and divisor 3, two frames in gives 8 / 3 = 2, and frame 9
        // would give 12 but is held at 10. If q points away from b, the result is b at once; q = 0
        // stays at a. t1 plays no part.
        int64_t r = a + (int64_t{t} - t0) * q / divisor;
        if ((q > 0 && r > b) || (q < 0 && r < b)) r = b;
        return Narrow(r);
    }
    // With both slopes at 100 the cubic reduces to the straight line, so the integer form is used
    // and no floating-point rounding comes in.
    if (p == 100 && q == 100) return LerpValue(t0, t1, a, b, t);
    if (t1 == t0) return b;
    const double s = (double(t) - t0) / (double(t1) - t0), u = 1 - s, c = double(b) - a;
    // With p = q = 0 this is a slow start and a slow stop: a quarter of the way from 0 to 100, s =
    // 0.25 gives 0.15625 and so 15.
    const double shape = s * s * (3 - 2 * s) + (p / 100.0) * s * u * u - (q / 100.0) * s * s * u;
    const double value = a + std::trunc(c * shape);
    // q has no limit in this form, and converting a double outside the int32 range is undefined,
    // so the clamp comes before the cast.
    return static_cast<int32_t>(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
}

// The separator is consumed with the token. Spaces are dropped everywhere, also inside names: "My
// Folder" reads as "MyFolder". Characters beyond the limit are dropped but still consumed, so the
// next token starts in the right place. At the end of the data the result is empty and pos stays.
std::string ReadScriptToken(const uint8_t* data, size_t size, size_t& pos) {
    std::string token;
    while (pos < size) {
        const char c = static_cast<char>(data[pos++]);
        if (c == ',' || c == '(' || c == ')' || c == '\r' || c == '\n') break;
        if (c != ' ' && token.size() < kMaxToken) token.push_back(c);
    }
    return token;
}

// The pattern comes from the script and reaches snprintf, so just one %d with flags and at most
// two width digits is let through; another conversion would read arguments that are not there.
// "cel%03d.bmp" with 7 gives "cel007.bmp". A pattern with no %d or a second one gives false, and
// `name` may then hold a partial result.
bool FormatCelName(const std::string& pattern, int value, std::string& name) {
    name.clear();
    bool used = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            name.push_back(pattern[i]);
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            name.push_back('%');
            ++i;
            continue;
        }
        std::string spec = "%";
        size_t j = i + 1;
        while (j < pattern.size() && std::string_view("-+ 0#").find(pattern[j]) != std::string_view::npos) spec.push_back(pattern[j++]);
        size_t digits = 0;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && digits < 2) {
            spec.push_back(pattern[j++]);
            ++digits;
        }
        if (used || j >= pattern.size() || pattern[j] != 'd') return false;
        spec.push_back('d');
        char buffer[64];
        // A width above 63 is cut by the buffer size instead of writing past it.
        std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
        name += buffer;
        used = true;
        // Stands on the 'd'; the loop's own step moves past it.
        i = j;
    }
    return used;
}

bool OpeningPlayer::LoadScript(const std::string& path, const char* folder0, const char* folder1, const char* folder2) {
    // These resets and the caller's folders take effect even when the script cannot be opened.
    clearRectTrack = -1;
    lastTrack = 0;
    const char* folders[kPathSlots] = {folder0, folder1, folder2};
    for (int s = 0; s < kPathSlots; ++s) {
        if (folders[s] != nullptr) directories[static_cast<size_t>(s)] = folders[s];
    }
    File file;
    if (!file.OpenRead(path.c_str())) {
        LogFault(LogChannel::Opening, path, "script cannot be opened; the opening plays without it");
        return false;
    }
    scriptPath = path;
    const int64_t size = file.Size();
    // Checked before the size is used to allocate the buffer.
    if (size < 0 || size > static_cast<int64_t>(kMaxScriptSize)) {
        LogFault(LogChannel::Opening, path, "script size unreadable or too large");
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!file.Read(bytes.data(), bytes.size())) {
        LogFault(LogChannel::Opening, path, "script unreadable");
        return false;
    }
    file.Close();
    // The loader keeps references to the path and to the local folder array, so it must not
    // outlive this call.
    Loader loader{*this, path, folders};
    // Must be set before any command runs, since Device, LoadBat and the group test depend on it.
    // A file shorter than two bytes counts as text.
    loader.text = !(bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'I');
    if (loader.text) {
        loader.Text(bytes);
    } else if (!loader.Binary(bytes)) {
        return false;
    }
    loader.Finish();
    // Refused commands do not change the result: a text script that was read gives true even if
    // some of its commands were left out.
    return true;
}
