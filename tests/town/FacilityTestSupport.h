#pragma once
// A character's visit to the town's facilities: real town frames (the town screen's own frame
// with its zoom, message pages and menu input), clicks and keys, and the way into a facility
// through the main menu, the character list and the facility choice.
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "gamedata/Bargain.h"
#include "gamedata/SavedState.h"
#include "town/FacilityKit.h"

namespace towntest {

class FacilityTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        StartEffects();
        PlayedEffects();
    }

    // Back to an empty roster and the main menu, for the next case of a table.
    void Restart() {
        ResetTownWindows();
        ResetTownForProgramStart();
        ClearReopenWindow();
        SubState = 0;
        MessagePageCount = CurrentMessagePage = 0;
        std::memset(&Saved, 0, sizeof(Saved));
        for (int32_t& index : Saved.partyIndex) index = kNoMember;
        town.BuildMenus();
        Settle();
    }

    // One real town frame: input read, the town screen's frame (windows, zoom, pages, menu
    // input and the town's handler or idle step).
    void Frame() override {
        input.UpdateInput();
        screen.Frame();
        platform::headless::Advance(17);
    }
    void TownFrames(int n) { Frames(n); }
    // Real frames until window `id` is on top and settled, outside message mode.
    void Until(WindowId id, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (WindowStackDepth > 0 && TownWindowId == id && (Windows[id].flags & kWindowBusy) == 0 &&
                (SubState & kSubStateMessage) == 0)
                return;
            Frame();
        }
        FAIL() << "window " << id << " did not come up; top " << TownWindowId;
    }
    void ClickOn(int32_t value) { Click(value); }
    // Presses Enter until the message pages are read.
    void ReadPages(int limit = 20) {
        for (int i = 0; i < limit && (SubState & kSubStateMessage) != 0; ++i) {
            platform::headless::SetKeyDown(platform::Key::Enter, true);
            TownFrames(2);
            platform::headless::SetKeyDown(platform::Key::Enter, false);
            TownFrames(4);
        }
        ASSERT_EQ(SubState & kSubStateMessage, 0) << "the pages were not read";
    }

    // Main menu -> town -> the character at list position `position` -> the facility's menu.
    void Visit(int32_t position, int32_t facility, WindowId menu) {
        Until(kWindowMainMenu);
        ClickOn(kCommandTown);
        Until(kWindowCharacters);
        ClickOn(position);
        Until(kWindowFacilities);
        ClickOn(facility);
        Until(menu);
    }

    // The talk window's rows read back, items in order.
    static std::vector<std::string> Talk() {
        std::vector<std::string> lines;
        for (uint32_t i = 0; i < kTalkItems && TalkItems[i].glyph[0] != kGlyphEnd; ++i) lines.push_back(Shown(TalkItems[i]));
        return lines;
    }
    static std::string TalkText() {
        std::string all;
        for (const std::string& line : Talk()) all += line + "|";
        return all;
    }
    static bool Played(int effect) {
        for (int e : PlayedEffects()) {
            if (e == effect) return true;
        }
        return false;
    }

    // An item as the shops would hand it over.
    static ItemRecord Item(const char* utf8, uint8_t type, uint8_t raceMask, std::vector<uint8_t> planets = {}) {
        ItemRecord item{};
        SetItemName(item, Sjis(utf8));
        item.slotType = type;
        item.raceMask = raceMask;
        for (size_t k = 0; k < planets.size() && k < kPlanetCount; ++k) item.planets[k] = planets[k];
        return item;
    }
    static std::string ItemName(const ItemRecord& item) {
        std::string utf8;
        SjisToUtf8(TrimmedItemName(item), utf8);
        return utf8;
    }
};

}  // namespace towntest
