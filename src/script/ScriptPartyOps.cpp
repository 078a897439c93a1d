// Opcodes that read and change the party and its members, the scenario's guest, traps and herbs,
// sound effects, and the leader's movement modes.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/DataArchive.h"
#include "engine/Palette.h"
#include "engine/Random.h"
#include "field/Actor.h"
#include "field/FieldDrawing.h"
#include "field/FieldParty.h"
#include "field/FieldPending.h"
#include "field/MapLoadPending.h"
#include "field/MessageWindow.h"
#include "field/Sheets.h"
#include "field/StatusPanel.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHooks.h"
#include "script/ScriptLog.h"
#include "script/ScriptMarks.h"
#include "sound/BgmTable.h"
#include "sound/SoundEffects.h"
#include "ui/Sjis.h"

namespace {

// A member with any of these bits set ends the run of able members that OpPartyCount and
// OpAddGuest count from the front.
constexpr uint32_t kUnable = kStatusFrozen | kStatusStoned | kStatusDead;
constexpr int kCellPixels = 16;
constexpr int32_t kPriorities[kPartySize] = {9, 7, 5, 3};
constexpr uint16_t kGuestLostFlag = 0x100;  // ScriptFlags word 14: the guest was frozen or petrified
constexpr uint32_t kForgettableSkills = 0x1FFF;  // techniques and skills; the party mark stays

// Colours of the program's messages.
constexpr uint16_t kTextColour = 246;
constexpr uint16_t kNameColour = 245;
constexpr uint16_t kTrapColour = 241;
constexpr uint16_t kHerbColour = 243;
// Passed with the first message of a trap or herb text; the messages that continue the text pass
// 0.
constexpr int kNewBalloon = 3;

// Sound effects of traps and herbs.
constexpr int kSeTrap = 37;
constexpr int kSeHerb = 73;

constexpr int kTrapKinds = 7;
const char* const kTrapNames[kTrapKinds] = {"毒ガスのトラップ", "石化のトラップ", "凍結のトラップ", "呪いのトラップ",
                                            "アンチ・マジックのトラップ", "疲労のトラップ", "忘却のトラップ"};
const char* const kTrapEffects[kTrapKinds] = {"毒に侵された。",   "石に変えられた。", "凍りついた。",
                                              "魔法を使えなくなった。", "魔力を失った。", "脱力感に覆われた。",
                                              "全ての技術を忘れた。"};
// The order matters: the kind from the script indexes kTrapNames and kTrapEffects directly, and
// SpringTrap switches on it.
enum TrapKind : uint16_t { kTrapPoison, kTrapStone, kTrapFreeze, kTrapCurse, kTrapAntiMagic, kTrapWeariness, kTrapOblivion };
const char* const kHerbNames[kHerbKinds] = {"ベルベーヌ", "ラベンダー", "セージ", "ヒソップ", "セボリー"};

// The saved count is capped at the party size, so loops and index checks built on it stay within
// the four positions.
uint32_t PartyCount() { return std::min<uint32_t>(Saved.partyCount, kPartySize); }

// Gives a pointer into the saved state, so a write through it changes the party itself. A number
// at or past the count gives null, which callers must test.
CharacterRecord* Member(uint16_t m) { return m < PartyCount() ? &Saved.party[m] : nullptr; }

// The guest is known by the roster index in the record, not by a fixed position, so this works
// wherever the guest stands. -1 means there is none.
int GuestPosition() {
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        if (Saved.party[i].rosterIndex == kGuestRosterIndex) return static_cast<int>(i);
    }
    return -1;
}

// Adds to the record's stats in place, so a second call on the same record would count the
// equipment twice. OpAddGuest calls it once, on a fresh copy. Slots with an empty item name are
// skipped.
void AddEquipmentPlanets(CharacterRecord& record) {
    for (uint32_t slot = 0; slot < kEquipmentSlots; ++slot) {
        const ItemRecord& item = record.items[slot];
        if (item.name[0] == '\0') continue;
        for (uint32_t k = 0; k < kStatCount; ++k) record.stats[k] += item.planets[k];
    }
}

// The panel's three lines of a slot that no member holds any more are blanked where they stand,
// unless the message window holds lines of its own.
void ClearFreedPanelSlot(int slot) {
    if (FieldMessageWindowOpen() || slot < 0 || slot >= static_cast<int>(kPartySize)) return;
    for (int item : {StatusNameItem(slot), StatusHpItem(slot), StatusMpItem(slot)}) {
        MenuItem& line = StatusPanelItems[item];
        // Whatever the line's count says, at most kMenuItemGlyphs - 1 glyphs are zeroed.
        std::fill(line.glyph, line.glyph + std::min<uint32_t>(line.count, kMenuItemGlyphs - 1), 0);
        DrawMessageLine(line, 0);
    }
}

// Goes by the current count, so it must run after partyCount has changed. The slot just behind a
// party that isn't full gets the last priority: with two members the slots 0, 1 and 2 get 9, 7 and
// 3.
void SetPartyPriorities() {
    const uint32_t count = PartyCount();
    for (uint32_t i = 0; i < count; ++i) ActorTable[i].priority = kPriorities[i];
    if (count < kPartySize) ActorTable[count].priority = kPriorities[kPartySize - 1];
}

// A flag-word test and change, for traps and herbs: words past the 32 are never marked.
bool FlagSet(uint16_t word, uint16_t mask) { return word < kScriptFlagWords && (Saved.scriptFlags[word] & mask) != 0; }
// The mask may hold several bits: all of them change here, while FlagSet is true as soon as one is
// set.
void SetFlag(uint16_t word, uint16_t mask, bool on) {
    if (word >= kScriptFlagWords) return;
    Saved.scriptFlags[word] = static_cast<uint16_t>(on ? Saved.scriptFlags[word] | mask : Saved.scriptFlags[word] & ~mask);
}

// Two full-width digits of 0..99.
void TwoDigits(uint32_t n, char (&out)[7]) {
    static const char* const kDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    // Keeps both digit indexes in 0..9. 7 is written with a leading zero, as ０７. A full-width
    // digit takes three bytes in UTF-8, so two of them and the final zero fill the seven bytes.
    n %= 100;
    std::snprintf(out, sizeof out, "%s%s", kDigits[n / 10], kDigits[n % 10]);
}

}  // namespace

// --- Party and members ---------------------------------------------------------------------

void ScriptEngine::OpPartyCount() {
    const uint16_t mode = FetchWord();
    const uint32_t count = PartyCount();
    if (mode != 0) {
        R[kResultRegister] = static_cast<uint16_t>(count);
        return;
    }
    uint32_t able = 0;
    while (able < count && (Saved.party[able].status & kUnable) == 0) ++able;
    // With mode 0 the result is the number of able members before the first unable one: four
    // members with the third frozen give 2. It is at least 1, even when the leader is unable.
    R[kResultRegister] = static_cast<uint16_t>(std::max<uint32_t>(able, 1));
}

void ScriptEngine::OpGetAgeStage() {
    const uint16_t m = FetchWord();
    if (const CharacterRecord* member = Member(m)) {
        R[kResultRegister] = static_cast<uint16_t>(member->portrait % 3);
    } else {
        // The result register keeps its earlier value in this case.
        ScriptFault("party member %u does not exist; its age stage is not read", m);
    }
}

void ScriptEngine::OpSetAgeStage() {
    const uint16_t m = FetchWord();
    // Both operands are fetched before the member is checked, so a refused call still leaves the
    // script at the next instruction. The stage is the remainder of the portrait by 3: portrait 7
    // with stage 2 becomes 7 - 1 + 2 = 8.
    const uint16_t v = FetchWord();
    CharacterRecord* member = Member(m);
    if (member == nullptr) {
        ScriptFault("party member %u does not exist; its age stage stays", m);
        return;
    }
    // A stage past 2 would change race, sex and colour inside the portrait word.
    member->portrait = member->portrait - member->portrait % 3 + std::min<uint16_t>(v, kStageOld);
}

void ScriptEngine::OpReloadPlayerGfx() {
    ReloadPartySprites();
    // One byte longer than the saved name and filled with zeros, so the copy is terminated even if
    // the name uses all its bytes.
    char archive[kArchiveNameBytes + 1] = {};
    std::memcpy(archive, Saved.scenarioArchive, kArchiveNameBytes);
    OpenSavedScenarioArchive(archive);
    ApplyPalette(-1);
}

// --- The guest -----------------------------------------------------------------------------

void ScriptEngine::OpAddGuest() {
    const uint32_t count = PartyCount();
    if (GuestPosition() >= 0) return;
    // The party holds four at most; a scenario without a guest has none to add.
    if (count >= kPartySize || CurrentScenario.hasGuest == 0) {
        ScriptFault("the guest cannot join a party of %u", count);
        return;
    }
    // The guest joins behind the able members and before the first unable one. In a party of three
    // whose third member is stoned, k is 2 and that member moves to position 3.
    uint32_t k = 0;
    while (k < count && (Saved.party[k].status & kUnable) == 0) ++k;
    // Runs from the back so that each entry is copied before it is overwritten. Actor, record,
    // sheet name and shown status are parallel by position and must shift together.
    for (uint32_t i = count; i > k; --i) {
        ActorTable[i] = ActorTable[i - 1];
        Saved.party[i] = Saved.party[i - 1];
        std::memcpy(PartySheetNames[i], PartySheetNames[i - 1], kSheetNameSize);
        PartyStatusShown[i] = PartyStatusShown[i - 1];
    }
    Saved.partyCount = count + 1;
    // The guest appears at the trail point whose index is the new position, capped at the end of
    // the trail.
    const FollowPoint& spot = Saved.followTrail[std::min<uint32_t>(k, kFollowTrailLength - 1)];
    Actor& actor = ActorTable[k];
    actor.flags = 0;
    actor.width = 2;
    actor.height = 3;
    actor.hitMask = 0x0CCC;
    actor.link = 0xFFFF;
    actor.pose = spot.pose;
    actor.col = spot.column;
    actor.row = spot.row;
    actor.x = spot.column * kCellPixels;
    // The pixel position lies two rows above the actor's row: row 10 gives y = 128.
    actor.y = (spot.row - 2) * kCellPixels;
    actor.image = static_cast<int32_t>(GuestSlot);
    std::memcpy(PartySheetNames[k], kGuestSheetName, std::strlen(kGuestSheetName) + 1);
    PartyStatusShown[k] = 0xFFFFFFFF;
    CharacterRecord& guest = Saved.party[k];
    // Each joining starts from the scenario's record, so nothing from an earlier stay is kept. The
    // roster index and portrait must be set after this copy, which overwrites the whole record;
    // GuestPosition finds the guest by that index.
    guest = CurrentScenario.guest;
    guest.rosterIndex = kGuestRosterIndex;
    guest.portrait = kGuestPortrait;
    AddEquipmentPlanets(guest);
    GuestPresent = 1;
    SetPartyPriorities();
    LayOutStatusPanel();
}

void ScriptEngine::OpRemoveGuest() {
    const int g = GuestPosition();
    // Without a guest there is nobody to remove: a real member must not go.
    if (g < 0) return;
    ActorTable[g].flags = kActorFree;
    if (GameFieldParty != nullptr) GameFieldParty->MoveMemberToBack(g, true);
    // Lowering the count cuts off the last position, so the guest must have been moved there
    // first. From here on partyCount is the index of the freed slot, which the actor and panel
    // lines below rely on.
    Saved.partyCount = PartyCount() - 1;
    ActorTable[Saved.partyCount].flags = kActorFree;
    GuestPresent = 0;
    SetPartyPriorities();
    LayOutStatusPanel();
    ClearFreedPanelSlot(static_cast<int>(Saved.partyCount));
}

// Without a guest the -1 is stored as 0xFFFF.
void ScriptEngine::OpGuestIndex() { R[kResultRegister] = static_cast<uint16_t>(GuestPosition()); }

// --- Traps and herbs ---------------------------------------------------------------------------

void ScriptEngine::OpTrap() {
    const uint16_t kind = FetchWord();
    const uint16_t level = FetchWord();
    // f1 and m1 mark the trap as dealt with, f2 and m2 that the leader has been told the DEX
    // needed. Each initializer is finished before the next starts, so the words are read in
    // operand order.
    const uint16_t f1 = FetchWord(), m1 = FetchWord(), f2 = FetchWord(), m2 = FetchWord();
    if (kind >= kTrapKinds) {
        ScriptFault("trap kind %u does not exist", kind);
        return;
    }
    if (FlagSet(f1, m1) || PartyCount() == 0) return;
    CharacterRecord& leader = Saved.party[0];
    PlaySe(kSeTrap);
    ShowMessage(Sjis(kTrapNames[kind]), nullptr, kTrapColour, true, kNewBalloon);
    const bool skilled = (leader.flags & kFlagTraps) != 0;
    // A skilled leader's first contact only shows the DEX needed and marks it as told; f1 stays
    // clear, so the next run goes on to the roll. An unskilled leader goes to the roll at once.
    if (skilled && !FlagSet(f2, m2)) {
        char digits[7];
        TwoDigits(level, digits);
        ShowMessage(Sjis("解除するには"), nullptr, kTextColour, false, 0);
        ShowMessage(Sjis("ＤＥＸ"), nullptr, kNameColour, false, 0);
        ShowMessage(Sjis("が"), nullptr, kTextColour, true, 0);
        ShowMessage(Sjis("最低でも"), nullptr, kTextColour, false, 0);
        ShowMessage(Sjis(digits), nullptr, kNameColour, false, 0);
        ShowMessage(Sjis("以上必要です。"), nullptr, kTextColour, false, 0);
        SetFlag(f2, m2, true);
        return;
    }
    const int32_t dex = leader.stats[kStatDex];
    const int32_t r = static_cast<int32_t>(Random() % 5);
    // r is 0..4. At level 12 a DEX of 16 or more always escapes, 11 or less never does, and 13
    // escapes when r is 0 or 1.
    if (dex < 0 || r + level > dex) {
        ShowMessage(nullptr, leader.name, kNameColour, false, 0);
        ShowMessage(Sjis("は"), nullptr, kTextColour, true, 0);
        ShowMessage(Sjis(kTrapEffects[kind]), nullptr, kTextColour, false, 0);
        // Comes after the texts, which take the name from party[0]: a stone or freeze trap ends by
        // moving that member back.
        SpringTrap(kind);
    } else {
        ShowMessage(Sjis("しかし、"), nullptr, kTextColour, false, 0);
        ShowMessage(nullptr, leader.name, kNameColour, false, 0);
        ShowMessage(Sjis("は"), nullptr, kTextColour, true, 0);
        // The skill changes only the wording here; the roll is the same for both.
        ShowMessage(Sjis(skilled ? "罠を外すことができた。" : "素早く身をかわした。"), nullptr, kTextColour, false, 0);
    }
    SetFlag(f1, m1, true);
    SetFlag(f2, m2, false);
}

// What a sprung trap does to the leader.
void ScriptEngine::SpringTrap(uint16_t kind) {
    CharacterRecord& leader = Saved.party[0];
    switch (kind) {
        case kTrapPoison: leader.status |= kStatusPoisoned; PlaySe(67); break;
        case kTrapStone: leader.status |= kStatusStoned; PlaySe(66); break;
        case kTrapFreeze: leader.status |= kStatusFrozen; PlaySe(66); break;
        case kTrapCurse: leader.status |= kStatusCursed; PlaySe(67); break;
        case kTrapAntiMagic:
            leader.mp = 0;
            RedrawPanelCell(0, PanelCell::Mp);
            break;
        case kTrapWeariness:
            // Halving rounds down, so 7 becomes 3. One hit point is left alone, as half of it
            // would be 0.
            if (leader.hp != 1) leader.hp /= 2;
            RedrawPanelCell(0, PanelCell::Hp);
            PlaySe(67);
            break;
        default:
            // The party mark is no skill: the leader stays in the party.
            leader.flags &= ~kForgettableSkills;
            PlaySe(53);
            break;
    }
    if (kind != kTrapStone && kind != kTrapFreeze) return;
    // Checked before the move below, while position 0 still holds the member who was struck.
    if (leader.rosterIndex == kGuestRosterIndex) Saved.scriptFlags[kFlagsWordSpawns] |= kGuestLostFlag;
    if (GameFieldParty != nullptr) GameFieldParty->MoveMemberToBack(0, false);
}

void ScriptEngine::OpFindHerb() {
    const uint16_t h = FetchWord();
    const uint16_t f = FetchWord();
    const uint16_t m = FetchWord();
    if (h >= kHerbKinds) {
        ScriptFault("herb kind %u does not exist", h);
        return;
    }
    // The latch is set when the herb box was full. The herb's flag stays clear then, so without
    // the latch each further run would show the messages again.
    if (ScriptMarks.herbBoxLatch != 0 || FlagSet(f, m) || PartyCount() == 0) return;
    ShowMessage(Sjis("　"), nullptr, kNameColour, true, kNewBalloon);
    ShowMessage(Sjis(kHerbNames[h]), nullptr, kHerbColour, false, 0);
    ShowMessage(Sjis("を見つけた！"), nullptr, kTextColour, true, 0);
    PlaySe(kSeHerb);
    uint8_t& herbs = Saved.party[0].herbs[h];
    if (herbs < kMaxHerbs) {
        ++herbs;
        SetFlag(f, m, true);
    } else {
        ShowMessage(Sjis("しかし、薬草箱はいっぱいだ。"), nullptr, kTextColour, false, 0);
        ScriptMarks.herbBoxLatch = 1;
    }
    DoorRefused = 1;
}

// --- Sound ---------------------------------------------------------------------------------

void ScriptEngine::OpPlaySE() {
    const uint16_t n = ReadValue();
    // The word must still be fetched, or it would be run as the next opcode.
    FetchWord();  // not used
    // Numbers past the last effect are ignored without a fault message.
    if (n < kSeCount) PlaySe(n, true);
}

void ScriptEngine::OpWaitSE() {
    // The opcode runs again and again while it waits; this mark lets the music fade start only on
    // the first run.
    if (ScriptMarks.waitSeStarted == 0) {
        ScriptMarks.waitSeStarted = 1;
        FadeOutWavBgm();
    }
    if (IsAnySePlaying()) {
        // Steps back over the opcode word, which has no operands, so the same instruction runs
        // again when the script resumes.
        ScriptRun.mainPc -= 2;
        mainStop = 1;
        return;
    }
    ScriptMarks.waitSeStarted = 0;
}

// --- The leader ---------------------------------------------------------------------------------

void ScriptEngine::OpSetLeaderFacingMode() { FacingLock = static_cast<int32_t>(FetchWord()); }
void ScriptEngine::OpSetScreenBound() { ViewFollowsLeader = FetchWord(); }

void ScriptEngine::OpInputDir() {
    // Without a field party the result is the table's entry for no direction bits.
    const uint8_t bits = GameFieldParty != nullptr ? GameFieldParty->GetInputDirection() : 0;
    R[kResultRegister] = static_cast<uint16_t>(DirectionCodes[bits & 0x0F]);
}

void ScriptEngine::OpDrawNumber() {
    const uint16_t s = FetchWord();
    // Positions are signed and count cells of 16 pixels: 0xFFFF is -1, which is drawn at -16.
    const int x = static_cast<int16_t>(ReadValue());
    const int y = static_cast<int16_t>(ReadValue());
    const int radix = ReadValue();
    // The variable is taken as signed 16 bits and widened, so 0xFFFE is passed on as -2 in 32
    // bits.
    const int32_t value = static_cast<int16_t>(GetVar(s));
    // Positions far off the screen are clipped by the drawing; a radix outside 2..36 draws no number.
    DrawLabelNumber(nullptr, static_cast<uint32_t>(value), x * kCellPixels, y * kCellPixels, radix);
}
