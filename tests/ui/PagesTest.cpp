/*
 * Checks how message pages are stored, turned by clicks and ended, and how talk lines are laid
 * out. A test queues pages with SetMessagePage, which switches SubState to message mode, and then
 * drives MessagePagesFrame and DrawWindows through PageFrame. The two share the window state: a
 * click turns a page when the top window has settled, so tests call Settle first.
 */
#include "UiFixture.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"

namespace {

class PagesTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SetMenuItem(menu[0], Sjis("はい"), kAttrNormal, 0, 0, 0);
        SetEndItem(menu[1]);
    }
    static void OpenTalk() {
        ASSERT_TRUE(OpenWindow(TalkItems, kWindowTalk,
                               {.column = 4, .row = 20, .width = 20, .height = 3,
                                .kind = WindowKind::Display, .horizontal = true}));
    }
    static void Settle() {
        for (int i = 0; i < 40 && (Windows[TownWindowId].flags & kWindowBusy); ++i) DrawWindows();
    }
    // One frame of message mode with a click (or not).
    static void PageFrame(bool click) {
        MouseButtons = click ? kMouseLeft : 0;
        MessagePagesFrame();
        DrawWindows();
    }
    static void Click() {
        // The second frame, with the button up, ends the press; without it the next Click would
        // count as a held button.
        PageFrame(true);
        PageFrame(false);
    }
    MenuItem menu[2];
};

TEST_F(PagesTest, ThePageCountFollowsTheLastPageSet) {
    EXPECT_TRUE(SetMessagePage(Sjis("一"), kAttrNormal, nullptr, 0, nullptr, 0, 0));
    EXPECT_EQ(SubState, kSubStateMessage);
    // The count is the index of the page set last plus one, so setting page 0 again brings it from
    // 2 back to 1.
    EXPECT_TRUE(SetMessagePage(Sjis("二"), kAttrNormal, nullptr, 0, nullptr, 0, 1));
    EXPECT_EQ(MessagePageCount, 2u);
    EXPECT_TRUE(SetMessagePage(Sjis("三"), kAttrNormal, nullptr, 0, nullptr, 0, 0));
    EXPECT_EQ(MessagePageCount, 1u);
    // A page number past the ten pages is refused and changes nothing.
    EXPECT_FALSE(SetMessagePage(Sjis("四"), kAttrNormal, nullptr, 0, nullptr, 0, kMessagePageCount));
    EXPECT_EQ(MessagePageCount, 1u);
}

TEST_F(PagesTest, TalkLinesStopAtANullText) {
    ShowTalk(nullptr, kAttrNormal, Sjis("やあ"), kAttrNormal, nullptr, 0);
    // The first text is null, so the list ends at once and the second text is not shown.
    EXPECT_EQ(TalkItems[0].glyph[0], kGlyphEnd);
    ShowTalk(Sjis("やあ"), kAttrHeading, Sjis("ども"), kAttrNormal, nullptr, 0);
    EXPECT_EQ(TalkItems[1].y, 32u);
    EXPECT_EQ(TalkItems[1].value, -1);
    EXPECT_EQ(TalkItems[2].glyph[0], kGlyphEnd);
    EXPECT_TRUE(Windows[kWindowTalk].flags & kWindowRedraw);
}

TEST_F(PagesTest, APressWhileAWindowOpensSoundsButDoesNotTurnThePage) {
    StartEffects();
    OpenTalk();
    SetMessagePage(Sjis("一"), kAttrNormal, nullptr, 0, nullptr, 0, 0);
    SetMessagePage(Sjis("二"), kAttrNormal, nullptr, 0, nullptr, 0, 1);
    SetMessagePage(Sjis("三"), kAttrNormal, nullptr, 0, nullptr, 0, 2);
    PlayedEffects();
    Click();
    EXPECT_EQ(PlayedEffects(), std::vector<int>{kSeChoose});
    EXPECT_EQ(CurrentMessagePage, 0u);
    Settle();
    Click();
    EXPECT_EQ(CurrentMessagePage, 1u);
    // CurrentMessagePage is the page that comes next: it is 1 while the text of page 0 is on show.
    EXPECT_EQ(TalkItems[0].glyph[0], SjisPairToGlyph(0x88, 0xEA));  // 一
    // A held button is no fresh press.
    for (int i = 0; i < 6; ++i) PageFrame(true);
    EXPECT_EQ(CurrentMessagePage, 2u);
}

TEST_F(PagesTest, TheKingTurnsToHisSecondPageWithHisOwnSound) {
    StartEffects();
    OpenTalk();
    Settle();
    town.kingSpeaks = true;
    for (uint32_t page = 0; page < 3; ++page) SetMessagePage(Sjis("王"), kAttrNormal, nullptr, 0, nullptr, 0, page);
    PlayedEffects();
    Click();
    Settle();
    Click();
    Settle();
    // The first click shows page 0 with the usual sound, the second shows page 1 with the chime.
    EXPECT_EQ(PlayedEffects(), (std::vector<int>{kSeChoose, kSeChime}));
    town.kingSpeaks = false;
    Click();
    EXPECT_EQ(PlayedEffects(), std::vector<int>{kSeChoose});
}

TEST_F(PagesTest, TheRememberedWindowOpensOnceTheLastPageHasSettled) {
    OpenTalk();
    Settle();
    RememberWindowForReopen(menu, kWindowTemple,
                            {.column = 2, .row = 2, .width = 4, .height = 1, .columns = 1, .rows = 1});
    SetMessagePage(Sjis("終"), kAttrNormal, nullptr, 0, nullptr, 0, 0);
    Click();
    EXPECT_EQ(CurrentMessagePage, 1u);
    // No further click is needed: the frames go on until the remembered window raises the stack
    // depth from 1 to 2, three at most.
    for (int i = 0; i < 3 && WindowStackDepth == 1; ++i) PageFrame(false);
    EXPECT_EQ(SubState, 0);
    EXPECT_EQ(TownWindowId, kWindowTemple);
    EXPECT_FALSE(ReopenWindowPending());
}

TEST_F(PagesTest, AFacilityClosingGreysItsWindowsWhenThePagesEnd) {
    town.talkEnd = TalkEnd::FacilityClosed;
    Windows[kWindowFacilities].flags = kWindowIsMenu;
    Windows[kWindowDojo].flags = kWindowIsMenu;
    SetMessagePage(nullptr, 0, nullptr, 0, nullptr, 0, 0);
    // One page is set and the next is 1, so the pages count as read and a single frame ends
    // message mode.
    CurrentMessagePage = 1;
    MessagePagesFrame();
    EXPECT_EQ(SubState, 0);
    // The whole flag field is compared, so the menu flag set above must be gone too.
    EXPECT_EQ(Windows[kWindowFacilities].flags, kWindowGreyed);
    EXPECT_EQ(Windows[kWindowDojo].flags, kWindowGreyed);
}

}  // namespace
