#pragma once
// The opening's files: the script op_scrWV.bin in both of its forms from one list of commands,
// the picture archives (op_data.bin and siblings: 28-byte records, no header), packed BMPs
// ('Z', u32 unpacked size, u32 packed size, packed data) and frame animations (a 1030-byte
// header, then records of frame codes).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "datakit/Bmp.h"

namespace datakit {

using Bytes = std::vector<uint8_t>;

// Script commands in order; Binary() and Text() write the same list in either form. "Matome"
// and "LoadBat" exist in the text form only (the binary form leaves them out).
class OpeningScriptWriter {
public:
    OpeningScriptWriter& Play(int cue, int start, int end, int number, const std::string& name);
    OpeningScriptWriter& Seek(int frame);
    OpeningScriptWriter& Last(int frame);
    OpeningScriptWriter& St(int flag);
    OpeningScriptWriter& Device(int slot, const std::string& folder);
    OpeningScriptWriter& Object(int track);
    OpeningScriptWriter& Matome(const std::vector<int>& tracks);
    OpeningScriptWriter& View(int frame);
    OpeningScriptWriter& Loop(int flag);
    OpeningScriptWriter& Delete(int frame);
    OpeningScriptWriter& Mode(int mode);
    OpeningScriptWriter& ColorKey(int keyed, int reserved, int key);
    OpeningScriptWriter& MoveTo(int t0, int t1, int x0, int y0, int x1, int y1);
    OpeningScriptWriter& MoveTo2(int t0, int t1, int x0, int y0, int x1, int y1, int p, int q);
    OpeningScriptWriter& PowerTo(int t0, int t1, int a, int b);
    OpeningScriptWriter& PowerTo2(int t0, int t1, int a, int b, int p, int q);
    OpeningScriptWriter& NumberTo(int t0, int t1, int a, int b);
    OpeningScriptWriter& NumberTo2(int t0, int t1, int a, int b, int p, int q);
    OpeningScriptWriter& ClipTo(int t0, int t1, int l0, int t0p, int r0, int b0, int l1, int t1p, int r1, int b1);
    OpeningScriptWriter& ClipTo2(int t0, int t1, int l0, int t0p, int r0, int b0, int l1, int t1p, int r1, int b1, int p, int q);
    OpeningScriptWriter& Load(int start, int parameter, int slot, int type, const std::string& name);
    OpeningScriptWriter& LoadBat(int start, int slot, const std::string& pattern, int first, int last);
    // Binary names: a slot digit and a number ("01200"); text names: a pattern ("%d.bmp").
    OpeningScriptWriter& LoadBat2(int start, int slot, const std::string& binaryName, const std::string& textPattern,
                                  int first, int last, int step);

    Bytes Binary() const;
    std::string Text() const;

private:
    struct Arg {
        bool isText = false;
        int32_t number = 0;
        std::string text;
        int form = 0;  // 0 both forms, 1 binary only, 2 text only
    };
    struct Command {
        int opcode = 0;  // 0: text only
        std::string keyword;
        std::vector<Arg> args;
    };
    OpeningScriptWriter& Add(int opcode, const char* keyword, std::vector<Arg> args);
    static std::vector<Arg> Nums(std::initializer_list<int> values);
    std::vector<Command> commands_;
};

// An opening archive of the entries in order (entry i's record at 28 x i).
Bytes MakeOpeningArchive(const std::vector<Bytes>& entries);

// An 8-bit BMP packed the way the opening reads it.
Bytes MakePackedBmp(const Bitmap& bitmap);

struct FrameAnimation {
    int width = 0, height = 0;
    std::array<Rgb, 256> palette{};
    std::vector<Bytes> frames;  // width x height indices each
};
// Each frame written as codes that change the frame before it (the first over a black one);
// `slack` zero bytes follow the records (50 make the in-memory and streamed readers agree).
Bytes WriteFrameAnimation(const FrameAnimation& animation, size_t slack = 50);
// A file with the given records of raw codes (for decoder tests).
Bytes FrameAnimationFile(int width, int height, const std::array<Rgb, 256>& palette, const std::vector<Bytes>& records);
// The codes that turn `before` into `frame`: skips, fills and literals.
Bytes EncodeAnimFrame(const Bytes& frame, const Bytes& before);

}  // namespace datakit
