/*
 * Builds scenario files in memory from plain specs, and describes such files as lines of text. The
 * start file and the map file have the same plan: a zeroed header of offsets, sections appended
 * one by one with their start noted, and the offsets written into the header at the end. Sections
 * mostly carry no length, so a reader relies on the next offset or a fixed count. The Describe
 * functions follow the same layout backwards, which means that a change to a builder needs the
 * same change there.
 */
#include "datakit/ScenarioWriter.h"

#include <algorithm>
#include <sstream>

#include "datakit/SaveWriter.h"
#include "ui/Sjis.h"

namespace datakit {

namespace {

void AppendU16(std::vector<uint8_t>& bytes, uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
}

void AppendU32(std::vector<uint8_t>& bytes, uint32_t v) {
    AppendU16(bytes, static_cast<uint16_t>(v));
    // Low half first, which makes the four bytes little-endian like those of PutU32.
    AppendU16(bytes, static_cast<uint16_t>(v >> 16));
}

void AppendWords(std::vector<uint8_t>& bytes, const std::vector<uint16_t>& words) {
    for (uint16_t w : words) AppendU16(bytes, w);
}

// `size` bytes of `data`, zero-filled or cut.
void AppendSized(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& data, size_t size) {
    for (size_t i = 0; i < size; ++i) bytes.push_back(i < data.size() ? data[i] : 0);
}

void AppendName(std::vector<uint8_t>& bytes, const std::string& name, size_t size) {
    // The last byte is zero whatever the name's length, so a 13-byte field holds at most 12
    // characters.
    for (size_t i = 0; i < size; ++i) bytes.push_back(i < name.size() && i + 1 < size ? static_cast<uint8_t>(name[i]) : 0);
}

void Align(std::vector<uint8_t>& bytes) {
    // Pads to an even length, and so to an even offset, because the vector starts at the beginning
    // of the file.
    if (bytes.size() % 2 != 0) bytes.push_back(0);
}

uint16_t GetU16(const std::vector<uint8_t>& b, size_t at) {
    // A read past the end gives 0 instead of failing, so callers that must tell the two apart
    // check the size themselves.
    return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] | b[at + 1] << 8) : 0;
}

uint32_t GetU32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(GetU16(b, at)) | static_cast<uint32_t>(GetU16(b, at + 2)) << 16;
}

std::string GetName(const std::vector<uint8_t>& b, size_t at, size_t size) {
    std::string name;
    // Stops at a zero, at the field's size or at the end of the file, whichever comes first.
    for (size_t i = 0; i < size && at + i < b.size() && b[at + i] != 0; ++i) name += static_cast<char>(b[at + i]);
    return name;
}

// Glyph codes back to UTF-8; codes that are no font glyph show as {hex}.
std::string GlyphText(const std::vector<uint8_t>& b, size_t at, size_t limit, size_t* words = nullptr) {
    std::string out;
    size_t n = 0;
    // The 400-word cap bounds the output when a text has no end mark before the limit.
    for (size_t p = at; p + 2 <= limit && n < 400; p += 2, ++n) {
        const uint16_t g = GetU16(b, p);
        if (g == kTextEnd) break;
        // 8836 is 47 rows of 188 glyphs, the layout of two-byte Shift-JIS.
        if (g < 8836) {
            const int row = g / 188, col = g % 188;
            std::string sjis;
            // Lead bytes run from 0x81 to 0x9F for rows 0 to 30 and go on at 0xE0 from row 31,
            // jumping the range of single-byte katakana.
            sjis += static_cast<char>(row < 31 ? 0x81 + row : 0xC1 + row);
            // Trail bytes skip 0x7F: column 62 gives 0x7E and column 63 gives 0x80.
            sjis += static_cast<char>(col < 63 ? 0x40 + col : 0x41 + col);
            std::string utf8;
            out += SjisToUtf8(sjis, utf8) ? utf8 : "?";
        } else if (g == kTextNewLine) {
            out += " / ";
        } else {
            std::ostringstream hex;
            hex << "{" << std::hex << g << "}";
            out += hex.str();
        }
    }
    if (words != nullptr) *words = n;
    return out;
}

// Returns false so that a caller can set the message and leave in one statement; a null error
// drops the message.
bool Fail(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
    return false;
}

}  // namespace

std::vector<uint16_t> TextGlyphs(const std::string& utf8) {
    std::vector<uint16_t> glyphs = GlyphsOf(utf8);
    if (!glyphs.empty()) glyphs.pop_back();  // the 0xFFFF end
    return glyphs;
}

std::vector<uint16_t> DescriptionGlyphs(const std::vector<std::string>& lines) {
    std::vector<uint16_t> words;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The mark goes between lines and not after the last one; ScenInitFile adds the end mark.
        if (i > 0) words.push_back(kTextNewLine);
        const std::vector<uint16_t> line = TextGlyphs(lines[i]);
        words.insert(words.end(), line.begin(), line.end());
    }
    return words;
}

// The order of the sections matters as well as their offsets: DescribeScenInit measures the
// knowledge texts as the distance from offset 2 to offset 3.
std::vector<uint8_t> ScenInitFile(const ScenInit& init) {
    std::vector<uint8_t> file(kScenInitHeaderBytes, 0);
    uint32_t offsets[7] = {};
    offsets[0] = static_cast<uint32_t>(file.size());
    AppendWords(file, init.title);
    AppendU16(file, kTextEnd);
    offsets[1] = static_cast<uint32_t>(file.size());
    AppendWords(file, init.description);
    AppendU16(file, kTextEnd);
    offsets[2] = static_cast<uint32_t>(file.size());
    // No end mark is added here, unlike the title and description, so the words must already hold
    // what they need.
    AppendWords(file, init.knowledge);
    offsets[3] = static_cast<uint32_t>(file.size());
    AppendSized(file, init.items, kScenarioItems * kItemBytes);
    Align(file);
    offsets[4] = static_cast<uint32_t>(file.size());
    AppendSized(file, init.objectTypes, kObjectTypes * kObjectTypeBytes);
    offsets[5] = static_cast<uint32_t>(file.size());
    file.push_back(init.startColumn);
    file.push_back(init.startRow);
    file.push_back(init.startFlags);
    // The size is one more than the name, so the whole name is kept and followed by its zero.
    AppendName(file, init.firstMap, init.firstMap.size() + 1);
    Align(file);
    // Without a guest, offset 6 stays 0, which DescribeScenInit reads as no guest.
    if (init.guest) {
        offsets[6] = static_cast<uint32_t>(file.size());
        AppendSized(file, *init.guest, kCharacterBytes);
    }
    // Done last, when all sections have their place; the header bytes were reserved at the top.
    for (size_t k = 0; k < 7; ++k) PutU32(file, k * 4, offsets[k]);
    return file;
}

// Overwrites one header offset in a finished file, for making files with a wrong section. An entry
// past the table is ignored.
void SetScenInitOffset(std::vector<uint8_t>& file, size_t entry, uint32_t offset) {
    if (entry < 7) PutU32(file, entry * 4, offset);
}

std::vector<uint8_t> EndScript() { return {0, 0}; }

std::vector<uint8_t> MapMemberFile(const MapMemberSpec& spec) {
    std::vector<uint8_t> file(kMapHeaderBytes, 0);
    uint32_t offsets[11] = {};
    offsets[0] = static_cast<uint32_t>(file.size());
    file.push_back(spec.area.width);
    file.push_back(spec.area.backWidth);
    file.push_back(spec.area.sceneKind);
    file.push_back(spec.area.sceneVariant);
    // Nothing here checks the number of names. DescribeMapMember expects 14, which puts the music
    // word at 4 + 14 * 13 = 186.
    for (const std::string& name : spec.area.names) AppendName(file, name, 13);
    AppendU16(file, spec.area.music);
    offsets[1] = static_cast<uint32_t>(file.size());
    // Writes a fixed number of objects: missing ones become empty slots and surplus ones are
    // dropped.
    for (size_t i = 0; i < kMapObjects; ++i) {
        ObjectInitSpec o;
        if (i < spec.objects.size()) {
            o = spec.objects[i];
        } else {
            o.actorFlags = 0x8210;  // an empty slot
        }
        file.insert(file.end(), {o.column, o.row, o.kind, o.type});
        AppendU16(file, o.link);
        AppendU16(file, o.actorFlags);
        file.insert(file.end(), {o.options, o.pattern, o.facing, o.messageFlag});
        AppendU32(file, o.script);
    }
    offsets[2] = static_cast<uint32_t>(file.size());
    // No count is stored for triggers, doors or path points; the end of each list is the start of
    // the next section, so these sections must stay adjacent and in this order.
    for (const TriggerSpec& t : spec.triggers) {
        file.insert(file.end(), {t.column, t.row, t.width, t.height});
        AppendU16(file, t.flags);
        AppendU16(file, t.kind);
        AppendU32(file, t.script);
    }
    offsets[3] = static_cast<uint32_t>(file.size());
    for (const DoorSpec& d : spec.doors) {
        file.insert(file.end(), {d.column, d.row, d.width, d.height, d.flags, d.targetColumn, d.targetRow});
        AppendName(file, d.target, 13);
    }
    offsets[4] = static_cast<uint32_t>(file.size());
    for (const PathPointSpec& p : spec.path) file.insert(file.end(), {p.column, 0, p.value, 0});
    offsets[5] = static_cast<uint32_t>(file.size());
    // Both tables have the same form: a count byte, a zero byte and four bytes per entry. The
    // count is one byte, so a table may have at most 255 entries.
    for (const std::vector<uint32_t>* table : {&spec.behavioursA, &spec.behavioursB}) {
        if (table == &spec.behavioursB) offsets[6] = static_cast<uint32_t>(file.size());
        file.push_back(static_cast<uint8_t>(table->size()));
        file.push_back(0);
        for (uint32_t entry : *table) AppendU32(file, entry);
    }
    Align(file);
    offsets[7] = static_cast<uint32_t>(file.size());
    file.insert(file.end(), spec.script.begin(), spec.script.end());
    // An empty script is given an end script, so offset 7 points at real bytes.
    if (spec.script.empty()) {
        const std::vector<uint8_t> end = EndScript();
        file.insert(file.end(), end.begin(), end.end());
    }
    Align(file);
    // The idle entry is given relative to the script and stored relative to the file: base 5000
    // and entry 12 give 5012.
    offsets[8] = offsets[7] + spec.idleEntry;
    offsets[9] = 0;
    // With no messages this equals the file size, which DescribeMapMember accepts for this offset.
    offsets[10] = static_cast<uint32_t>(file.size());
    file.insert(file.end(), spec.messages.begin(), spec.messages.end());
    Align(file);
    for (size_t k = 0; k < 11; ++k) PutU32(file, k * 4, offsets[k]);
    return file;
}

void SetMapOffset(std::vector<uint8_t>& file, size_t entry, uint32_t offset) {
    if (entry < 11) PutU32(file, entry * 4, offset);
}

std::vector<uint8_t> MetatileMapFile(const std::array<uint8_t, 128 * 15>& metatiles) {
    return std::vector<uint8_t>(metatiles.begin(), metatiles.end());
}

std::vector<uint8_t> MetatileDefFile(const std::array<MetatileCorners, 256>& defs) {
    std::vector<uint8_t> file;
    for (const MetatileCorners& d : defs) {
        // The corners go column by column, left before right, at 8 bytes per metatile and 2048 for
        // the table.
        AppendU16(file, d.topLeft);
        AppendU16(file, d.bottomLeft);
        AppendU16(file, d.topRight);
        AppendU16(file, d.bottomRight);
    }
    return file;
}

std::vector<uint8_t> AnimDefFile(const std::array<std::vector<AnimFrameSpec>, 32>& records) {
    std::vector<uint8_t> file;
    for (const std::vector<AnimFrameSpec>& frames : records) {
        // Each record has eight frames of 12 bytes, so the file is 32 * 8 * 12 = 3072 bytes. With
        // three frames given, slots 3 to 7 get default values and the 0xFFFF mark; frames after
        // the eighth are dropped.
        for (size_t j = 0; j < 8; ++j) {
            AnimFrameSpec f;
            if (j < frames.size()) f = frames[j];
            AppendU16(file, f.corners.topLeft);
            AppendU16(file, f.corners.bottomLeft);
            AppendU16(file, f.corners.topRight);
            AppendU16(file, f.corners.bottomRight);
            AppendU16(file, f.duration);
            // Frame 0 of a record without frames marks the metatile as not animated.
            AppendU16(file, (frames.empty() || j >= frames.size()) ? 0xFFFF : 0);
        }
    }
    return file;
}

// On failure the lines found so far stay in the list, and ScenarioCommand prints them before the
// error.
bool DescribeScenInit(const std::vector<uint8_t>& file, std::vector<std::string>& lines, std::string* error) {
    if (file.size() < kScenInitHeaderBytes) return Fail(error, "shorter than its header");
    uint32_t o[7];
    for (size_t k = 0; k < 7; ++k) o[k] = GetU32(file, 4 * k);
    // Offset 6 is left out because 0 is a valid value there; it is checked with the guest.
    for (size_t k = 0; k < 6; ++k) {
        if (o[k] >= file.size()) return Fail(error, "section " + std::to_string(k) + " offset past the end");
    }
    lines.push_back("title: " + GlyphText(file, o[0], file.size()));
    lines.push_back("description: " + GlyphText(file, o[1], file.size()));
    lines.push_back("knowledge texts: " + std::to_string(o[3] > o[2] ? o[3] - o[2] : 0) + " bytes");
    for (size_t i = 0; i < kScenarioItems; ++i) {
        const size_t at = o[3] + i * kItemBytes;
        if (at + kItemBytes > file.size()) return Fail(error, "items past the end");
        // A first name byte of zero marks an unused item, which is skipped while the numbering
        // goes on.
        if (file[at] == 0) continue;
        std::string sjis = GetName(file, at, 24), utf8;
        // Falls back to the raw bytes when the name does not convert.
        lines.push_back("item " + std::to_string(i) + ": " + (SjisToUtf8(sjis, utf8) ? utf8 : sjis));
    }
    if (o[4] + kObjectTypes * kObjectTypeBytes > file.size()) return Fail(error, "object types past the end");
    // Four bytes are the least a start record can have: column, row, flags and the zero of an
    // empty map name.
    if (o[5] + 4 > file.size()) return Fail(error, "start record past the end");
    lines.push_back("start: column " + std::to_string(file[o[5]]) + ", row " + std::to_string(file[o[5] + 1]) +
                    ", flags " + std::to_string(file[o[5] + 2]) + ", first map " + GetName(file, o[5] + 3, 16));
    if (o[6] == 0) {
        lines.push_back("guest: none");
    } else if (o[6] + kCharacterBytes > file.size()) {
        return Fail(error, "guest record past the end");
    } else {
        // The name sits at byte 88 of the record, as CharacterBytes::Name writes it; stopping at
        // 110 reads its 11 glyphs without the twelfth code.
        lines.push_back("guest: " + GlyphText(file, o[6] + 88, o[6] + 110));
    }
    return true;
}

bool DescribeMapMember(const std::vector<uint8_t>& file, std::vector<std::string>& lines, std::string* error) {
    if (file.size() < kMapHeaderBytes) return Fail(error, "shorter than its header");
    uint32_t o[11];
    for (size_t k = 0; k < 11; ++k) o[k] = GetU32(file, 4 * k);
    if (o[0] + kAreaParamsBytes > file.size()) return Fail(error, "area parameters past the end");
    std::ostringstream area;
    // The casts to int print the bytes as numbers; a uint8_t would go to the stream as a
    // character.
    area << "area: width " << int(file[o[0]]) << ", back width " << int(file[o[0] + 1]) << ", scene kind "
         << int(file[o[0] + 2]) << " variant " << int(file[o[0] + 3]) << ", music " << GetU16(file, o[0] + 186);
    lines.push_back(area.str());
    std::string names = "files:";
    for (size_t k = 0; k < 14; ++k) names += " " + GetName(file, o[0] + 4 + 13 * k, 13);
    lines.push_back(names);
    if (o[1] + kMapObjects * kObjectInitBytes > file.size()) return Fail(error, "field objects past the end");
    size_t used = 0;
    for (size_t i = 0; i < kMapObjects; ++i) {
        const size_t at = o[1] + i * kObjectInitBytes;
        // Counts a slot as used unless column, row and kind are 0 and the flags are the 0x8210
        // that MapMemberFile gives empty slots.
        if (!(file[at] == 0 && file[at + 1] == 0 && file[at + 2] == 0 && GetU16(file, at + 6) == 0x8210)) ++used;
    }
    lines.push_back("objects: " + std::to_string(used));
    // The loops and the path point subtraction below need this order; without it, o[5] - o[4]
    // could wrap round to a huge number.
    if (!(o[2] <= o[3] && o[3] <= o[4] && o[4] <= o[5] && o[5] <= file.size())) {
        return Fail(error, "trigger, door and path sections out of order");
    }
    // Bytes left over at the end that do not make a whole trigger are ignored, as they are for
    // doors.
    for (uint32_t at = o[2]; at + kTriggerBytes <= o[3]; at += kTriggerBytes) {
        std::ostringstream t;
        t << "trigger: cells " << int(file[at]) << "," << int(file[at + 1]) << " size " << int(file[at + 2]) << "x"
          << int(file[at + 3]) << ", kind " << GetU16(file, at + 6) << ", script " << static_cast<int32_t>(GetU32(file, at + 8));
        lines.push_back(t.str());
    }
    for (uint32_t at = o[3]; at + kDoorBytes <= o[4]; at += kDoorBytes) {
        std::ostringstream d;
        // The target name is read at byte 7 but printed before its cell at 5 and 6, in the form
        // CollectTargets looks for.
        d << "door: cells " << int(file[at]) << "," << int(file[at + 1]) << " size " << int(file[at + 2]) << "x"
          << int(file[at + 3]) << " -> " << GetName(file, at + 7, 13) << " at " << int(file[at + 5]) << ","
          << int(file[at + 6]);
        lines.push_back(d.str());
    }
    lines.push_back("path points: " + std::to_string((o[5] - o[4]) / kPathPointBytes));
    for (size_t k : {5u, 6u}) {
        // The count byte itself must lie inside the file, so an offset equal to the size fails
        // here, unlike in the next check.
        if (o[k] >= file.size()) return Fail(error, "behaviour table past the end");
        lines.push_back(std::string("behaviours ") + (k == 5 ? "A" : "B") + ": " + std::to_string(file[o[k]]));
    }
    // Offset 9 is left out, as MapMemberFile stores 0 there. The others may equal the file size,
    // which an empty message section does.
    for (size_t k : {7u, 8u, 10u}) {
        if (o[k] > file.size()) return Fail(error, "script offset past the end");
    }
    lines.push_back("script base " + std::to_string(o[7]) + ", idle entry " + std::to_string(o[8]) +
                    ", message base " + std::to_string(o[10]) + ", " + std::to_string(file.size()) + " bytes");
    return true;
}

}  // namespace datakit
