/*
 * Collects script commands as an opcode, a keyword and arguments, then renders the stored list as
 * little-endian binary fields or as keyword(arg,...) lines. The command methods append in call
 * order through Add, and each argument carries a form mark that the two renderers use to leave it
 * out. The rest of the code builds picture archives, packed bitmaps and frame animations as byte
 * vectors. For an animation, WriteFrameAnimation runs EncodeAnimFrame on each frame against its
 * predecessor and hands the records to FrameAnimationFile for the header and the size prefixes.
 */
#include "datakit/OpeningWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "datakit/Packer.h"

namespace datakit {
namespace {

// Values for Arg::form, which the header declares as a plain int: Binary() skips kTextOnly
// arguments and Text() skips kBinaryOnly ones.
constexpr int kBoth = 0, kBinaryOnly = 1, kTextOnly = 2;

// Writes the lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
// Negative numbers cast by the callers keep their two's complement bits, so -1 becomes FF FF FF
// FF.
void PutU32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// Returns the writer itself so that calls can be chained. An opcode of 0 keeps the command out of
// Binary().
OpeningScriptWriter& OpeningScriptWriter::Add(int opcode, const char* keyword, std::vector<Arg> args) {
    commands_.push_back({opcode, keyword, std::move(args)});
    return *this;
}

std::vector<OpeningScriptWriter::Arg> OpeningScriptWriter::Nums(std::initializer_list<int> values) {
    std::vector<Arg> args;
    for (int v : values) args.push_back({false, v, {}, kBoth});
    return args;
}

OpeningScriptWriter& OpeningScriptWriter::Play(int cue, int start, int end, int number, const std::string& name) {
    auto args = Nums({cue, start, end, number});
    args.push_back({true, 0, name, kBoth});
    return Add(1, "Play", args);
}
OpeningScriptWriter& OpeningScriptWriter::Seek(int frame) { return Add(2, "Seek", Nums({frame})); }
OpeningScriptWriter& OpeningScriptWriter::Last(int frame) { return Add(3, "Last", Nums({frame})); }
OpeningScriptWriter& OpeningScriptWriter::St(int flag) { return Add(4, "St", Nums({flag})); }
OpeningScriptWriter& OpeningScriptWriter::Device(int slot, const std::string& folder) {
    // Two of the four arguments are marked text only. Device(0, "data") reads
    // Device(0,DISK,data,0) as text, while the binary form holds just opcode 5, the slot and the
    // folder.
    return Add(5, "Device", {{false, slot, {}, kBoth}, {true, 0, "DISK", kTextOnly}, {true, 0, folder, kBoth}, {false, 0, {}, kTextOnly}});
}
OpeningScriptWriter& OpeningScriptWriter::Object(int track) { return Add(6, "Object", Nums({track})); }
OpeningScriptWriter& OpeningScriptWriter::Matome(const std::vector<int>& tracks) {
    std::vector<Arg> args;
    for (int t : tracks) args.push_back({false, t, {}, kBoth});
    // The -1 closes the list, which has no count of its own: tracks 1 and 2 give Matome(1,2,-1),
    // and an empty list gives Matome(-1).
    args.push_back({false, -1, {}, kBoth});
    return Add(0, "Matome", args);
}
OpeningScriptWriter& OpeningScriptWriter::View(int frame) { return Add(7, "View", Nums({frame})); }
OpeningScriptWriter& OpeningScriptWriter::Loop(int flag) { return Add(8, "Loop", Nums({flag})); }
OpeningScriptWriter& OpeningScriptWriter::Delete(int frame) { return Add(9, "Delete", Nums({frame})); }
OpeningScriptWriter& OpeningScriptWriter::Mode(int mode) { return Add(10, "Mode", Nums({mode})); }
OpeningScriptWriter& OpeningScriptWriter::ColorKey(int keyed, int reserved, int key) {
    return Add(11, "ColorKey", Nums({keyed, reserved, key}));
}
OpeningScriptWriter& OpeningScriptWriter::MoveTo(int t0, int t1, int x0, int y0, int x1, int y1) {
    return Add(12, "MoveTo", Nums({t0, t1, x0, y0, x1, y1}));
}
OpeningScriptWriter& OpeningScriptWriter::MoveTo2(int t0, int t1, int x0, int y0, int x1, int y1, int p, int q) {
    return Add(13, "MoveTo2", Nums({t0, t1, x0, y0, x1, y1, p, q}));
}
OpeningScriptWriter& OpeningScriptWriter::PowerTo(int t0, int t1, int a, int b) { return Add(14, "PowerTo", Nums({t0, t1, a, b})); }
OpeningScriptWriter& OpeningScriptWriter::PowerTo2(int t0, int t1, int a, int b, int p, int q) {
    return Add(15, "PowerTo2", Nums({t0, t1, a, b, p, q}));
}
OpeningScriptWriter& OpeningScriptWriter::NumberTo(int t0, int t1, int a, int b) { return Add(16, "NumberTo", Nums({t0, t1, a, b})); }
OpeningScriptWriter& OpeningScriptWriter::NumberTo2(int t0, int t1, int a, int b, int p, int q) {
    return Add(17, "NumberTo2", Nums({t0, t1, a, b, p, q}));
}
OpeningScriptWriter& OpeningScriptWriter::ClipTo(int t0, int t1, int l0, int t0p, int r0, int b0, int l1, int t1p, int r1, int b1) {
    return Add(18, "ClipTo", Nums({t0, t1, l0, t0p, r0, b0, l1, t1p, r1, b1}));
}
OpeningScriptWriter& OpeningScriptWriter::ClipTo2(int t0, int t1, int l0, int t0p, int r0, int b0, int l1, int t1p, int r1, int b1,
                                                  int p, int q) {
    return Add(19, "ClipTo2", Nums({t0, t1, l0, t0p, r0, b0, l1, t1p, r1, b1, p, q}));
}
OpeningScriptWriter& OpeningScriptWriter::Load(int start, int parameter, int slot, int type, const std::string& name) {
    auto args = Nums({start, parameter, slot, type});
    args.push_back({true, 0, name, kBoth});
    return Add(20, "Load", args);
}
// Opcode 0 makes this a text-only command, so the pattern and the range first..last don't reach
// the binary form.
OpeningScriptWriter& OpeningScriptWriter::LoadBat(int start, int slot, const std::string& pattern, int first, int last) {
    auto args = Nums({start, slot});
    args.push_back({true, 0, pattern, kBoth});
    args.push_back({false, first, {}, kBoth});
    args.push_back({false, last, {}, kBoth});
    return Add(0, "LoadBat", args);
}
OpeningScriptWriter& OpeningScriptWriter::LoadBat2(int start, int slot, const std::string& binaryName, const std::string& textPattern,
                                                   int first, int last, int step) {
    auto args = Nums({start, slot});
    // Both names share the third place, one for either form, so each form ends up with six
    // arguments: start, slot, name, first, last, step.
    args.push_back({true, 0, binaryName, kBinaryOnly});
    args.push_back({true, 0, textPattern, kTextOnly});
    for (int v : {first, last, step}) args.push_back({false, v, {}, kBoth});
    return Add(21, "LoadBat2", args);
}


// Commands follow the two-byte mark with no count, length or separator, so a reader has to know
// the argument layout from the opcode. Seek(10) becomes 02 00 00 00 0A 00 00 00.
Bytes OpeningScriptWriter::Binary() const {
    Bytes out = {'B', 'I'};
    for (const Command& c : commands_) {
        if (c.opcode == 0) continue;
        PutU32(out, static_cast<uint32_t>(c.opcode));
        for (const Arg& a : c.args) {
            if (a.form == kTextOnly) continue;
            if (a.isText) {
                // The length leaves out the closing zero byte: "ab" is written as 02 00 00 00,
                // 'a', 'b', 00.
                PutU32(out, static_cast<uint32_t>(a.text.size()));
                out.insert(out.end(), a.text.begin(), a.text.end());
                out.push_back(0);
            } else {
                PutU32(out, static_cast<uint32_t>(a.number));
            }
        }
    }
    return out;
}

std::string OpeningScriptWriter::Text() const {
    std::string out;
    for (const Command& c : commands_) {
        out += c.keyword + "(";
        // Tracks whether an argument has been written, not its index, so that a skipped
        // binary-only argument leaves no stray comma.
        bool first = true;
        for (const Arg& a : c.args) {
            if (a.form == kBinaryOnly) continue;
            if (!first) out += ",";
            first = false;
            out += a.isText ? a.text : std::to_string(a.number);
        }
        out += ")\r\n";
    }
    return out;
}

// A record is 20 name bytes, a u32 size and a u32 offset, 28 in all. Offsets count from the start
// of the archive, so the first entry lies right behind the records: two entries of 10 and 5 bytes
// get the offsets 56 and 66.
Bytes MakeOpeningArchive(const std::vector<Bytes>& entries) {
    Bytes out;
    uint32_t offset = static_cast<uint32_t>(28 * entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        char name[32] = {};
        // The modulo holds the number to four digits, so the name is always 9 characters; the
        // zeroed buffer pads it to the 20 bytes copied below.
        std::snprintf(name, sizeof name, "entry%04u", static_cast<unsigned>(i % 10000));
        out.insert(out.end(), name, name + 20);
        PutU32(out, static_cast<uint32_t>(entries[i].size()));
        PutU32(out, offset);
        offset += static_cast<uint32_t>(entries[i].size());
    }
    for (const Bytes& e : entries) out.insert(out.end(), e.begin(), e.end());
    return out;
}

Bytes MakePackedBmp(const Bitmap& bitmap) {
    const Bytes bmp = WriteBmp(bitmap);
    // An empty result from WriteBmp is passed on as an empty result, not wrapped in a header.
    if (bmp.empty()) return {};
    const Bytes packed = Pack(bmp, PackMethod::Token);
    Bytes out = {'Z'};
    PutU32(out, static_cast<uint32_t>(bmp.size()));
    PutU32(out, static_cast<uint32_t>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

// Bytes below 252 stand for themselves, 252 n skips n unchanged pixels and 253 n v writes v n
// times. `before` must be at least as long as `frame`, since it is indexed without a check. For
// example, 0 0 0 0 0 turned into 0 0 5 5 5 gives 252 2 253 3 5.
Bytes EncodeAnimFrame(const Bytes& frame, const Bytes& before) {
    Bytes out;
    const size_t n = frame.size();
    size_t i = 0;
    while (i < n) {
        size_t same = 0;
        while (i + same < n && same < 255 && frame[i + same] == before[i + same]) ++same;
        // An unchanged tail needs no code, so a frame equal to its predecessor encodes to nothing.
        // Counts stop at 255 to fit a byte: with 300 unchanged pixels left, a skip of 255 is
        // written first and the last 45 end the loop here.
        if (same > 0 && i + same == n) break;  // the rest stays
        // One unchanged pixel is cheaper as a literal byte than as a two-byte skip, so it falls
        // through to the run test.
        if (same >= 2) {
            out.insert(out.end(), {252, static_cast<uint8_t>(same)});
            i += same;
            continue;
        }
        size_t run = 1;
        while (i + run < n && run < 255 && frame[i + run] == frame[i]) ++run;
        // A fill takes three bytes, so it pays from a run of three. Values from 252 up must use it
        // at any length, because 252 and 253 as bare bytes are codes: a single 254 becomes 253 1
        // 254.
        if (run >= 3 || frame[i] >= 252) {
            out.insert(out.end(), {253, static_cast<uint8_t>(run), frame[i]});
            i += run;
        } else {
            out.push_back(frame[i]);
            ++i;
        }
    }
    return out;
}

Bytes FrameAnimationFile(int width, int height, const std::array<Rgb, 256>& palette, const std::vector<Bytes>& records) {
    // Two zero bytes, then width and height as little-endian u16: 640 is stored as 80 02. The
    // header has no frame count.
    Bytes out = {0, 0, static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(height),
                 static_cast<uint8_t>(height >> 8)};
    // Palette entries are four bytes in the order blue, green, red, zero.
    for (const Rgb& c : palette) out.insert(out.end(), {c.b, c.g, c.r, 0});
    for (const Bytes& r : records) {
        PutU32(out, static_cast<uint32_t>(r.size()));
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// Returns an empty vector as soon as one frame's size differs from width x height; this check also
// keeps EncodeAnimFrame within `before`.
Bytes WriteFrameAnimation(const FrameAnimation& animation, size_t slack) {
    std::vector<Bytes> records;
    Bytes before(static_cast<size_t>(animation.width) * animation.height, 0);
    for (const Bytes& frame : animation.frames) {
        if (frame.size() != before.size()) return {};
        // A repeated frame still adds its record, of size 0, so the number of records equals the
        // number of frames.
        records.push_back(EncodeAnimFrame(frame, before));
        before = frame;
    }
    Bytes out = FrameAnimationFile(animation.width, animation.height, animation.palette, records);
    out.insert(out.end(), slack, 0);
    return out;
}

}  // namespace datakit
