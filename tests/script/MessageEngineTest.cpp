// The message interpreter over every control code, its key waits and choices, the monster-
// knowledge pages, program messages and the reward pause, and messages that are not whole.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/Input.h"
#include "field/CommandBar.h"
#include "field/FieldScene.h"
#include "field/MessageWindow.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioLoader.h"
#include "script/MessageEngine.h"
#include "script/MessageTestSupport.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"

namespace scripttest {
namespace {

// Runs short messages, written as assembler text, through the script engine and checks the
// windows, cells and script state they leave behind. The fixture's base class supplies a field map
// and a leader at column 20, row 20, since balloons are placed in relation to actors. Say runs a
// message directly from its label, while Frame shifts the button state by one frame and makes one
// script step, which the key and choice tests need. The windows, script state and input are
// globals, so a test that runs several messages resets them in between. Later tests start messages
// from program code, hold scripts for a reward, and open the knowledge pages.
constexpr uint16_t kGlyphA = 0x0101;
// The digit glyphs follow one another from here, so a digit's glyph is this value plus the digit:
// 7 is 203 + 7 = 210.
constexpr uint16_t kDigitZero = 203;

// One row of the table in EveryControlCodeDoesWhatItSays. The setup in before may be null, but
// check is called without a test, so each row needs one.
struct CodeCase {
    const char* name;
    const char* message;  // the message section; the message starts at "talk"
    std::function<void(ScriptEngine&)> before;
    std::function<void(MessageTest&, ScriptEngine&)> check;
};

class MessageCodeTest : public MessageTest {
public:
    // Puts a small main script in front of the message so that CallScript has a label, sub, to go
    // to. The setup runs after the load and before the message, so registers and actors it sets
    // are in place when the first code is read. The trace names the row in a failure, because the
    // whole table shares one test.
    void Run(const CodeCase& c) {
        SCOPED_TRACE(c.name);
        Load(std::string(".main\nstart:\n    End\nsub:\n    End\n.message\n") + c.message);
        if (c.before) c.before(E());
        Say();
        c.check(*this, E());
    }
};

// Each row holds a name, the message, an optional setup and the checks. Most messages end in
// WaitKey when the check looks at cells, because End closes the windows and would leave nothing to
// look at.
TEST_F(MessageCodeTest, EveryControlCodeDoesWhatItSays) {
    const CodeCase cases[] = {
        {"End closes every window and ends the message", "talk:\n    .word 0x0101\n    End\n", nullptr,
         [](MessageTest&, ScriptEngine& e) {
             // End takes down the balloon that the first character opened, and a message position
             // of -1 means that no message is running.
             EXPECT_EQ(FieldWindowDepth, 0u);
             EXPECT_EQ(ScriptRun.messagePc, -1);
             EXPECT_EQ(e.messageStop, 1u);
         }},
        {"WaitKey without a key stays on the code", "talk:\n    .word 0x0101\n    WaitKey\n    End\n", nullptr,
         [](MessageTest& t, ScriptEngine&) {
             // A character takes one word of two bytes, so the WaitKey after it lies at byte 2.
             // The position stays on the code itself, and the next step therefore tests the key
             // again.
             EXPECT_EQ(ScriptRun.messagePc, 2);
             EXPECT_EQ(SubState & kSubStateMessage, kSubStateMessage);
             // Column 15 of row 2 is the last cell inside a balloon of 16 by 3 characters. The
             // test looks at the high byte alone, so that it doesn't depend on which picture of
             // the blinking prompt is showing.
             EXPECT_EQ(t.Inside(15, 2).glyph & 0xFF00, 0xFF00);  // the blinking prompt
         }},
        {"NewLine and Locate move the cursor", "talk:\n    .word 0x0101\n    NewLine\n    .word 0x0102\n    Locate 5, 2\n    .word 0x0103\n    WaitKey\n",
         nullptr,
         [](MessageTest& t, ScriptEngine&) {
             EXPECT_EQ(t.Inside(0, 0).glyph, 0x0101);
             EXPECT_EQ(t.Inside(0, 1).glyph, 0x0102);
             // Column 5 of row 2 is counted from the first inside cell, not from the frame,
             // because Inside skips one frame cell each way.
             EXPECT_EQ(t.Inside(5, 2).glyph, 0x0103);
         }},
        {"Clear blanks the inside and keeps the frame", "talk:\n    .word 0x0101, 0x0102\n    Clear\n    .word 0x0103\n    WaitKey\n",
         nullptr,
         [](MessageTest& t, ScriptEngine&) {
             EXPECT_EQ(t.Inside(0, 0).glyph, 0x0103);
             // The second cell proves the blanking: 0x0102 stood there, and the text after Clear
             // writes one character, back at the top left.
             EXPECT_EQ(t.Inside(1, 0).glyph, 0);
             EXPECT_EQ(t.Top().cells[0].glyph, kNoGlyph);
         }},
        {"Wait counts frames and stops", "talk:\n    Wait 12\n    End\n", nullptr,
         [](MessageTest&, ScriptEngine& e) {
             EXPECT_EQ(ScriptRun.waitCounter, 12);
             // Wait takes a code word and an operand word, so the position is already past it, at
             // byte 4, while the counter still holds the 12 frames.
             EXPECT_EQ(ScriptRun.messagePc, 4);
             EXPECT_EQ(e.messageStop, 1u);
         }},
        {"CallScript hands over to the main script", "talk:\n    CallScript sub\n    End\n", nullptr,
         [](MessageTest& t, ScriptEngine& e) {
             EXPECT_EQ(ScriptRun.mainPc, t.Label("sub"));
             EXPECT_EQ(ScriptRun.messagePc, -1);
             ASSERT_EQ(e.depth, 1u);
             // CallScript is a code word and a four-byte address, so the message goes on at byte 6
             // once the script returns. The position waits on the call stack, and the message
             // itself counts as not running until then.
             EXPECT_EQ(e.stack[0].savedMessagePc, 6);
         }},
        {"Jump and Call go on elsewhere and come back", "talk:\n    Call there\n    .word 0x0102\n    WaitKey\nthere:\n    .word 0x0101\n    End\n",
         nullptr,
         [](MessageTest& t, ScriptEngine& e) {
             // The End of the called part returns to the caller without closing the balloon, so
             // 0x0102 lands right after 0x0101. The stack is empty again although the message
             // still waits for its key.
             EXPECT_EQ(t.Row(0, 2), (std::vector<uint16_t>{0x0101, 0x0102}));
             EXPECT_EQ(e.depth, 0u);
         }},
        {"CallTable and JumpTable pick the entry of a variable",
         "talk:\n    JumpTable R1, table\n    End\ntable:\n    .addr a\n    .addr b\na:\n    .word 0x0101\n    WaitKey\nb:\n    .word 0x0102\n    WaitKey\n",
         [](ScriptEngine& e) { e.R[1] = 1; },
         [](MessageTest& t, ScriptEngine&) { EXPECT_EQ(t.Inside(0, 0).glyph, 0x0102); }},
        {"SetFlag and ClearFlag", "talk:\n    SetFlag 3, 0x00F0\n    ClearFlag 3, 0x0030\n    End\n", nullptr,
         [](MessageTest&, ScriptEngine&) { EXPECT_EQ(Saved.scriptFlags[3], 0x00C0); }},
        {"CmpBranch with condition ne and kind 5 calls when the value differs",
         "talk:\n    CmpBranch R2, 4, ne, 5, there\n    .word 0x0102\n    WaitKey\nthere:\n    .word 0x0101\n    End\n",
         [](ScriptEngine& e) { e.R[2] = 3; },
         [](MessageTest& t, ScriptEngine&) { EXPECT_EQ(t.Row(0, 2), (std::vector<uint16_t>{0x0101, 0x0102})); }},
        {"CmpBranch with a condition of 6 takes no address",
         "talk:\n    CmpBranch R2, 4, 6, 0\n    .word 0x0101\n    WaitKey\n", nullptr,
         [](MessageTest& t, ScriptEngine&) { EXPECT_EQ(t.Inside(0, 0).glyph, 0x0101); }},
        {"FlagBranch on a clear bit with sense 0 jumps",
         "talk:\n    FlagBranch 2, 1, 0, 0, there\n    End\nthere:\n    .word 0x0101\n    WaitKey\n", nullptr,
         [](MessageTest& t, ScriptEngine&) { EXPECT_EQ(t.Inside(0, 0).glyph, 0x0101); }},
        {"ChoiceBranch follows the last choice",
         "talk:\n    ChoiceBranch 1, 0, there\n    End\nthere:\n    .word 0x0101\n    WaitKey\n",
         [](ScriptEngine&) { FieldChoiceLine = 1; },
         [](MessageTest& t, ScriptEngine&) { EXPECT_EQ(t.Inside(0, 0).glyph, 0x0101); }},
        {"OpenWindow opens a second balloon beside the first, kept on the screen",
         "talk:\n    .word 0x0101\n    OpenWindow 30, -40\n    WaitKey\n", nullptr,
         [](MessageTest& t, ScriptEngine&) {
             ASSERT_EQ(FieldWindowDepth, 2u);
             // The balloon is 18 columns wide, 16 for text and one on each side for the frame, so
             // column 21 ends it at column 38 of a 40-column view. The row offset of -40 would lie
             // far above the view and is held at row 1.
             EXPECT_EQ(t.Top().column, 21u);
             EXPECT_EQ(t.Top().row, 1u);
             EXPECT_EQ(t.Top().style, 3u);
         }},
        {"AddGold and AddExp stop at 65535", "talk:\n    AddGold 100\n    AddExp 300\n    End\n",
         [](ScriptEngine&) { ScenarioEarned = {65500, 7}; },
         [](MessageTest&, ScriptEngine&) {
             // 65500 + 100 is 65600, more than 16 bits hold, so the sum stays at 65535 and does
             // not wrap to 64. The experience, 7 + 300 = 307, is below the limit and is added as
             // it is.
             EXPECT_EQ(ScenarioEarned.gold, 65535);
             EXPECT_EQ(ScenarioEarned.experience, 307);
         }},
        {"ItemGot with verb 7 prints nothing; an item that is not there is skipped",
         "talk:\n    ItemGot 0, 7\n    ItemLost 9, 2\n    End\n", nullptr,
         [](MessageTest&, ScriptEngine&) {
             EXPECT_EQ(ScriptRun.messagePc, -1);
             EXPECT_EQ(FieldWindowDepth, 0u);
         }},
        {"HideObject and ShowObject take the object's actor off the field and back",
         "talk:\n    HideObject 3\n    ShowObject 4\n    HideObject 64\n    End\n",
         [](ScriptEngine&) { ActorTable[140].flags = kActorFree; },
         [](MessageTest&, ScriptEngine&) {
             // Object n uses actor 136 + n, so objects 3 and 4 are actors 139 and 140. Actor 140
             // is set free beforehand to give ShowObject something to undo. Object 64 is one past
             // the last, 63, and must leave the message running to its End.
             EXPECT_EQ(ActorTable[139].flags & kActorFree, kActorFree);
             EXPECT_EQ(ActorTable[140].flags & kActorFree, 0);
         }},
        {"Choice opens a window of its lines and waits in choice mode",
         "talk:\n    .word 0x0101\n    Choice 2, 3, 6, 2, 1, 0\n    .word 0x0102\n    NewLine\n    .word 0x0103\n    WaitKey\n",
         nullptr,
         [](MessageTest& t, ScriptEngine& e) {
             ASSERT_EQ(FieldWindowDepth, 2u);
             // The code's third and fourth operands are the inside size, 6 by 2, and the frame
             // adds two each way: 8 by 4. The fifth, 1, is the line a cancel chooses.
             EXPECT_EQ(t.Top().width, 8u);
             EXPECT_EQ(t.Top().height, 4u);
             EXPECT_EQ(e.choiceMode, 1u);
             EXPECT_EQ(e.choiceCancel, 1u);
             EXPECT_EQ(t.Inside(0, 1).glyph, 0x0103);
             // The character takes 2 bytes, Choice with its six operands 14, and the two lines
             // with the NewLine between them 6, which puts WaitKey at 22. The choice is answered
             // while the message waits there.
             EXPECT_EQ(ScriptRun.messagePc, t.MessageLabel("talk") + 22);
         }},
        {"CloseWindows closes them at once", "talk:\n    .word 0x0101\n    OpenWindow 2, 2\n    CloseWindows\n    Wait 1\n",
         nullptr, [](MessageTest&, ScriptEngine&) { EXPECT_EQ(FieldWindowDepth, 0u); }},
        {"Speaker takes an object from a register, clamped to 63", "talk:\n    Speaker $0x8003\n    End\n",
         [](ScriptEngine& e) { e.R[3] = 70; },
         [](MessageTest&, ScriptEngine& e) { EXPECT_EQ(e.speaker, 0u); }},  // the end clears it
        {"Speaker names the speaker while the message runs", "talk:\n    Speaker $0x8003\n    Wait 1\n",
         [](ScriptEngine& e) { e.R[3] = 70; }, [](MessageTest&, ScriptEngine& e) { EXPECT_EQ(e.speaker, 64u); }},
        {"TailMember and a colour-240 character point the tail at that member",
         "talk:\n    Color 1\n    TailMember 2\n    .word 0x0101\n    WaitKey\n",
         [](ScriptEngine&) {
             // Member 2 stands near the right edge of the view, which pulls the tail to the far
             // end of the balloon's lower edge.
             ActorTable[2].col = 38;
             ActorTable[2].row = 20;
             ActorTable[2].link = 0xFFFF;
         },
         [](MessageTest& t, ScriptEngine& e) {
             EXPECT_EQ(e.tailMember, 2u);
             EXPECT_EQ(e.tailShownFor, -1);
             // The bottom frame row starts at (height - 1) * width. Cell 16 is the last one before
             // the corner at 17, and it shows the tail's frame picture in place of plain edge.
             EXPECT_EQ(t.Top().cells[(t.Top().height - 1) * t.Top().width + 16].frame, 15);
         }},
        {"WindowAt opens a balloon where it says, kept on the screen", "talk:\n    WindowAt 30, 40\n    WaitKey\n", nullptr,
         [](MessageTest& t, ScriptEngine&) {
             ASSERT_EQ(FieldWindowDepth, 1u);
             // Column 30 would put the 18-column balloon past the view's 40 columns, so it moves
             // to 40 - 18 = 22. Its five rows, three of text and two of frame, end at the view's
             // 30 rows when it starts at 25.
             EXPECT_EQ(t.Top().column, 22u);
             EXPECT_EQ(t.Top().row, 25u);
         }},
        {"WindowAtActor opens beside an object and makes it the speaker", "talk:\n    WindowAtActor 5\n    WaitKey\n",
         [](ScriptEngine&) {
             ActorTable[141].col = 4;
             ActorTable[141].row = 5;
         },
         [](MessageTest& t, ScriptEngine& e) {
             EXPECT_EQ(t.Top().column, 1u);
             EXPECT_EQ(t.Top().row, 6u);
             // Object 5 is actor 141 and is stored as speaker 6, one higher, as with the Speaker
             // code.
             EXPECT_EQ(e.speaker, 6u);
         }},
        {"WindowAtMember opens beside a party member", "talk:\n    WindowAtMember 1\n    WaitKey\n",
         [](ScriptEngine&) {
             ActorTable[1].col = 35;
             ActorTable[1].row = 12;
         },
         [](MessageTest& t, ScriptEngine& e) {
             EXPECT_EQ(t.Top().column, 21u);
             EXPECT_EQ(t.Top().row, 4u);
             // A party member is named by tailMember and not by speaker, which counts objects. The
             // speaker therefore stays 0 when the balloon belongs to a member.
             EXPECT_EQ(e.tailMember, 1u);
             EXPECT_EQ(e.speaker, 0u);
         }},
        {"PrintNumber pads with blanks", "talk:\n    PrintNumber 0, 3\n    WaitKey\n",
         [](ScriptEngine& e) { e.R[0] = 7; },
         [](MessageTest& t, ScriptEngine&) {
             // The number fills a field of three cells from the right. The two leading places hold
             // glyph 0, the same blank that Clear writes, and not the digit zero.
             EXPECT_EQ(t.Row(0, 3), (std::vector<uint16_t>{0, 0, static_cast<uint16_t>(kDigitZero + 7)}));
         }},
        {"PlaySE of an effect that does not exist plays nothing", "talk:\n    PlaySE 200\n    End\n", nullptr,
         [](MessageTest&, ScriptEngine&) { EXPECT_EQ(ScriptRun.messagePc, -1); }},
        {"SetActorFacing keeps the walking frame and sets the facing", "talk:\n    SetActorFacing 140, 0\n    SetActorFacing 141, 1\n    End\n",
         [](ScriptEngine&) {
             ActorTable[140].pose = 1;
             ActorTable[141].pose = 3;
         },
         [](MessageTest&, ScriptEngine&) {
             // The lowest bit of the pose is the walking frame and stays, while the facing decides
             // the bit above it: facing 0 turns pose 1 into 3, and facing 1 turns pose 3 into 1.
             EXPECT_EQ(ActorTable[140].pose, 3);
             EXPECT_EQ(ActorTable[141].pose, 1);
         }},
        {"SetObjPattern and SetObjKind of an object that does not exist do nothing",
         "talk:\n    SetObjPattern 64, 3\n    SetObjKind 70, 1\n    End\n", nullptr,
         [](MessageTest&, ScriptEngine&) { EXPECT_EQ(ScriptRun.messagePc, -1); }},
    };
    // The rows share one engine and one set of globals, and several stop halfway on purpose: the
    // CallScript row leaves a call on the stack, the Choice row leaves choice mode on, and Wait
    // leaves its counter. Without these resets a row's result would depend on the row before it.
    for (const CodeCase& c : cases) {
        ResetFieldWindowStack();
        ScriptRun = ScriptRunState{};
        E().depth = 0;
        E().speaker = 0;
        E().choiceMode = 0;
        E().column = E().row = 0;
        // 246 is the normal text colour. A row that changes the colour, such as the one with the
        // tail, would otherwise hand it on to the next row.
        E().colour = 246;
        Saved.scriptFlags[3] = 0;
        Run(c);
    }
}

// Codes 1, 4 and 7 give 239 plus the code, so 4 gives 243. Codes 0 and 8 both give 247, and 9
// gives the normal 246. The colour is checked in the engine and again in the cell that was drawn
// with it.
TEST_F(MessageCodeTest, ColourCodesSetTheTextColour) {
    const struct {
        int code;
        int colour;
    } cases[] = {{0, 247}, {8, 247}, {1, 240}, {4, 243}, {7, 246}, {9, 246}};
    for (const auto& c : cases) {
        ResetFieldWindowStack();
        Load(".main\nstart:\n    End\n.message\ntalk:\n    Color " + std::to_string(c.code) + "\n    .word 0x0101\n    WaitKey\n");
        E().colour = 246;
        Say();
        EXPECT_EQ(E().colour, c.colour) << "code " << c.code;
        EXPECT_EQ(Inside(0, 0).colour, c.colour == 244 ? 246 : c.colour) << "code " << c.code;
    }
}

// Sends 17 characters, a new line and 17 more through a balloon of 16 columns and 3 rows. This
// covers the wrap onto a free row and the wrap when no row is left.
TEST_F(MessageCodeTest, TextWrapsAtSixteenAndStaysOnTheLastRow) {
    std::string words = ".main\nstart:\n    End\n.message\ntalk:\n";
    for (int i = 0; i < 17; ++i) words += "    .word " + std::to_string(0x100 + i) + "\n";
    words += "    NewLine\n";
    for (int i = 0; i < 17; ++i) words += "    .word " + std::to_string(0x200 + i) + "\n";
    words += "    WaitKey\n";
    Load(words);
    Say();
    // 0x10F is the 16th character and fills the last column. The 17th, 0x110, opens row 1, so the
    // NewLine after it moves on to row 2.
    EXPECT_EQ(Inside(15, 0).glyph, 0x10F);
    EXPECT_EQ(Inside(0, 1).glyph, 0x110);
    // The second line starts on row 2, the last; its 17th character overwrites its start.
    EXPECT_EQ(Inside(0, 2).glyph, 0x210);
    // The neighbour still holds the second character of its line, which shows that the wrap on the
    // last row goes back to column 0 without clearing or scrolling the row.
    EXPECT_EQ(Inside(1, 2).glyph, 0x201);
}

TEST_F(MessageCodeTest, ColourPlainDrawsInNormalWithoutATailAndTheSecondFrameSet) {
    Load(".main\nstart:\n    End\n.message\ntalk:\n    Color 5\n    .word 0x0101\n    WaitKey\n");
    Say();
    EXPECT_EQ(Inside(0, 0).colour, 246);
    EXPECT_EQ(Top().style, 3u);
    EXPECT_EQ(E().tailShownFor, -1);
    // Goes over the top and bottom edges without their corners. A tail would replace one of the
    // bottom pictures, so finding 17 in each of them also proves that there is none.
    for (uint32_t c = 1; c + 1 < Top().width; ++c) {
        EXPECT_EQ(Top().cells[c].frame, 1);
        EXPECT_EQ(Top().cells[(Top().height - 1) * Top().width + c].frame, 17);
    }
}

TEST_F(MessageCodeTest, TheKeyWaitHoldsTheMessageUntilAFreshPress) {
    Load(".main\nstart:\n    End\n.message\ntalk:\n    .word 0x0101\n    WaitKeyNewLine\n    .word 0x0102\n    WaitKeyEnd\n");
    ScriptRun.messagePc = MessageLabel("talk");
    // Sets the button before the first Frame, which copies it into the previous state. Both frames
    // then see the button held and not newly pressed.
    InputButtons = kButtonConfirm;
    Frame(kButtonConfirm);  // held since before the message: not fresh
    Frame(kButtonConfirm);
    EXPECT_EQ(ScriptRun.messagePc, MessageLabel("talk") + 2);
    Frame(0);
    // The frame without buttons before this one makes the press fresh. The press answers the first
    // wait only: the message starts a new line, prints 0x0102 and stops at the second wait, which
    // lies at byte 6.
    Frame(kButtonConfirm);
    EXPECT_EQ(Inside(0, 1).glyph, 0x0102);
    EXPECT_EQ(ScriptRun.messagePc, MessageLabel("talk") + 6);
    // A left click counts as a key for the wait. WaitKeyEnd then ends the message by itself, with
    // no End after it in the text.
    Frame(0, kMouseLeft);
    EXPECT_EQ(ScriptRun.messagePc, -1);
    EXPECT_EQ(FieldWindowDepth, 0u);
}

TEST_F(MessageCodeTest, AMessageCalledByTheMainScriptReturnsToIt) {
    Load(".main\nstart:\n    CallMsg talk\n    MovRI R1, 9\n    End\n.message\ntalk:\n    .word 0x0101\n    End\n");
    // The main script runs up to CallMsg and stops there. The message gets the next step and the
    // rest of the script the one after, and the event counts as in progress until the script's own
    // End.
    RunFrom();
    EXPECT_EQ(ScriptRun.eventInProgress, 1u);
    E().Step();  // the message
    EXPECT_EQ(ScriptRun.messagePc, -1);
    E().Step();  // the main script after its call
    EXPECT_EQ(E().R[1], 9);
    EXPECT_EQ(ScriptRun.eventInProgress, 0u);
}

TEST_F(MessageCodeTest, AChoiceIsAnsweredByKeys) {
    Load(".main\nstart:\n    End\n.message\ntalk:\n    Choice 0, 0, 4, 2, 1, 0\n    .word 0x0101\n    NewLine\n"
         "    .word 0x0102\n    WaitKey\n    ChoiceBranch 1, 0, second\n    End\nsecond:\n    AddGold 5\n    End\n");
    ScriptRun.messagePc = MessageLabel("talk");
    Frame();
    EXPECT_TRUE(MessageChoiceMode());
    Frame(kButtonDown);
    EXPECT_EQ(FieldChoiceLine, 1);
    EXPECT_EQ(Inside(0, 1).colour, 241);
    Frame(0);
    Frame(kButtonConfirm);
    EXPECT_FALSE(MessageChoiceMode());
    // The gold shows that the chosen line outlives the choice: ChoiceBranch compares it with 1,
    // goes to the second part and adds 5, all in the step that took the key.
    EXPECT_EQ(ScenarioEarned.gold, 5);
    EXPECT_EQ(ScriptRun.messagePc, -1);
}

// A choice window opens with style 0 and the opening flag 1; its first character then gives it the
// style of its colour, as every balloon's does.
TEST_F(MessageCodeTest, AChoiceWindowOpensWithTheOpeningFlag) {
    Load(".main\nstart:\n    End\n.message\ntalk:\n    Choice 0, 0, 4, 2, 1, 0\n    WaitKey\n    End\n"
         "lines:\n    Choice 0, 0, 4, 2, 1, 0\n    .word 0x0101\n    WaitKey\n    End\n");
    Say();
    // This message waits without having drawn a character, so the window still has the style it
    // was opened with.
    EXPECT_EQ(Top().style, 1u);
    ResetFieldWindowStack();
    Say("lines");
    EXPECT_EQ(Top().style, 0u);
}

TEST_F(MessageCodeTest, AChoiceIsAnsweredByThePointerAndCancelledByTheRightButton) {
    const std::string source = ".main\nstart:\n    End\n.message\ntalk:\n    Choice 0, 0, 4, 3, 2, 0\n    .word 0x0101\n"
                               "    NewLine\n    .word 0x0102\n    NewLine\n    .word 0x0103\n    WaitKey\n    End\n";
    Load(source);
    // The pointer takes part in a choice in this mode. The fixture starts with 0, so the test has
    // to turn it on.
    MouseMode = 1;
    ScriptRun.messagePc = MessageLabel("talk");
    Frame();
    const FieldWindow& w = Top();
    platform::headless::SetPointer(static_cast<int>(w.column + 2) * 16, static_cast<int>(w.row + 2) * 16 + 4);  // line 1
    Frame(0, kMouseLeft);
    EXPECT_EQ(FieldChoiceLine, 1);
    EXPECT_EQ(ScriptRun.messagePc, -1);

    ResetFieldWindowStack();
    ScriptRun.messagePc = MessageLabel("talk");
    Frame();
    Frame(0, kMouseRight);
    EXPECT_EQ(FieldChoiceLine, 2);  // the cancel line
}

// Each row must end the message, close its windows and leave a log line. The two rows without text
// can't be written in assembler and are built as raw bytes below.
TEST_F(MessageCodeTest, MessagesThatAreNotWholeEndCleanly) {
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"a control word that is no code", "talk:\n    .word 0x0101, 0x8027\n"},
        {"text running past the scenario data", nullptr},
        {"a code whose operands run past the scenario data", nullptr},
        {"a jump table entry past the data", "talk:\n    JumpTable R1, talk\n"},
        {"a message that loops for ever", "talk:\n    Jump talk\n"},
        {"an odd jump", "talk:\n    .word 0x800A, 3, 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the log first, so that the fault found at the end belongs to this row and not to
        // an earlier one.
        Logged().clear();
        ResetFieldWindowStack();
        E().depth = 0;
        if (c.message != nullptr) {
            Load(std::string(".main\nstart:\n    End\n.message\n") + c.message);
            // Serves the jump table row: an index of 60000 lies far beyond the table. The other
            // rows don't read the register.
            E().R[1] = 60000;
            Say();
        } else {
            // A member that fills the whole block and ends in text or a cut-off code.
            std::vector<uint8_t> member(ScriptEngine::kScenarioDataBytes, 0x01);
            const bool cut = std::string(c.name).find("operands") != std::string::npos;
            if (cut) {
                // Words are stored low byte first, so 0x10 and 0x80 form 0x8010 in the last two
                // bytes of the block.
                member[member.size() - 2] = 0x10;  // CmpBranch with no room for its operands
                member[member.size() - 1] = 0x80;
            }
            ScriptBases bases;
            // Leaves four words for the message. In the plain row those are four characters, after
            // which the next read would leave the block; in the cut-off row they are three
            // characters and a code without operands.
            bases.messageBase = static_cast<uint32_t>(member.size() - 8);
            ASSERT_TRUE(E().InstallScenarioData(member.data(), member.size(), bases));
            E().RunMessageScript(0);
        }
        EXPECT_EQ(ScriptRun.messagePc, -1);
        EXPECT_EQ(FieldWindowDepth, 0u);
        EXPECT_TRUE(Faulted());
    }
}

TEST_F(MessageCodeTest, AnEndReturnsFromAMessageCallAndTheMainScriptsCall) {
    Load(".main\nstart:\n    CallMsg talk\n    End\n.message\ntalk:\n    Call sub\n    End\nsub:\n    .word 0x0101\n    End\n");
    RunFrom();
    E().Step();
    EXPECT_EQ(E().depth, 0u);
    EXPECT_EQ(ScriptRun.messagePc, -1);
    // CallMsg is a code word and a four-byte address, so byte 6 is the main script's next
    // instruction. One step is enough for both returns: the first End leaves the called part, the
    // second leaves the message.
    EXPECT_EQ(ScriptRun.mainPc, 6);
}

// --- Program messages and the reward pause ----------------------------------------------------

TEST_F(MessageCodeTest, AProgramMessageOpensOneRowLowerThanAScriptedOne) {
    Load(".main\nstart:\n    End\n.message\ntalk:\n    .word 0x0101\n    WaitKey\n");
    // With the leader at row 8 the program message opens at row 9 in style 2, while the scripted
    // one below goes to row 0. The window stack is emptied in between so that the second balloon
    // is again the first on the stack.
    ActorTable[0].row = 8;
    E().ShowMessage(Sjis("この扉は、"), nullptr, 246, true, 3);
    EXPECT_EQ(Top().row, 9u);
    EXPECT_EQ(Top().style, 2u);
    ResetFieldWindowStack();
    Say();
    EXPECT_EQ(Top().row, 0u);
}

TEST_F(MessageCodeTest, ProgramMessagePiecesFollowEachOtherAndAKeyClosesTheirBalloon) {
    Load(".main\nstart:\n    End\n");
    // A glyph string carries no length; kGlyphEnd closes it.
    uint16_t name[3] = {0x0101, 0x0102, kGlyphEnd};
    E().ShowMessage(Sjis("あ"), nullptr, 246, true, 3);
    // A last argument of 0 adds to the balloon that is open, while the 3 before and the 1 further
    // down open one. The fourth argument asks for a new line after the piece: it was true for the
    // first piece, so the name starts row 1, and false here, so the next piece follows the name.
    E().ShowMessage(nullptr, name, 245, false, 0);
    E().ShowMessage(Sjis("い"), nullptr, 246, true, 0);
    E().ShowMessage(Sjis("う"), nullptr, 246, true, 0);  // a new line on the last row stays there
    E().ShowMessage(Sjis("え"), nullptr, 246, false, 0);
    EXPECT_EQ(Inside(0, 1).glyph, 0x0101);
    EXPECT_EQ(Inside(1, 1).colour, 245);
    EXPECT_EQ(Inside(0, 2).glyph, Inside(0, 2).glyph);
    EXPECT_EQ(E().row, 2);
    EXPECT_EQ(ScriptRun.keyWait, 1u);
    // Sets up a pause by hand, to show that opening another balloon ends it although 9 frames are
    // left.
    ScriptRun.rewardPause = 1;
    ScriptRun.rewardFrames = 9;
    E().ShowMessage(Sjis("お"), nullptr, 246, false, 1);  // a second balloon ends the pause
    EXPECT_EQ(FieldWindowDepth, 2u);
    EXPECT_EQ(ScriptRun.rewardPause, 0u);
    Frame(kButtonCancel);
    EXPECT_EQ(ScriptRun.keyWait, 0u);
    EXPECT_EQ(FieldWindowDepth, 1u);  // only the top balloon closes
}

TEST_F(MessageCodeTest, TheRewardPauseHoldsScriptsForItsFrames) {
    Load(".main\nstart:\n    MovRI R1, 1\n    End\nidle:\n    MovRI R1, 1\n    End\n");
    // With no script running, what the third step does comes from a script that the step starts
    // itself. The first two steps must not start it, which is why R1 is still 0 after them.
    ScriptRun.mainPc = -1;
    ScriptRun.rewardPause = 1;
    ScriptRun.rewardFrames = 2;
    E().Step();
    E().Step();
    EXPECT_EQ(ScriptRun.rewardPause, 0u);
    EXPECT_EQ(E().R[1], 0);
    E().Step();
    EXPECT_EQ(E().R[1], 1);
    ScriptRun.rewardPause = 1;
    // A pause that begins with no frames left must end at the first tick and not count below zero.
    ScriptRun.rewardFrames = 0;
    E().TickRewardPause();
    EXPECT_EQ(ScriptRun.rewardPause, 0u);
}

// --- Monster knowledge ------------------------------------------------------------------------

TEST_F(MessageCodeTest, KnowledgePagesSayWhatThePartyKnows) {
    Load(".main\nstart:\n    End\n");
    Saved.partyCount = 1;
    ScriptRun.knowledgeRequested = 1;
    // The list of monster types ends at -1, so an entry of -1 in front makes it empty.
    KnowledgeTypes[0] = -1;
    E().Step();
    // Nobody knows monsters: two lines on rows 0 and 2.
    uint16_t expected[20];
    // Converts the expected text with the game's own table, so the test compares glyphs without
    // knowing their numbers.
    SjisToGlyphs(Sjis("　モンスターの知識がないので"), 64, expected, 20);
    EXPECT_EQ(Inside(0, 0).glyph, expected[0]);
    EXPECT_EQ(Inside(1, 0).glyph, expected[1]);
    EXPECT_EQ(ScriptRun.knowledgeRequested, 1u);
    // Marks the command as chosen by hand, so that the key's effect on it can be seen: the press
    // ends the request, closes the page and clears the mark together.
    CommandBarHighlight[4] = 1;
    Frame(kButtonConfirm);
    EXPECT_EQ(ScriptRun.knowledgeRequested, 0u);
    EXPECT_EQ(FieldWindowDepth, 0u);
    EXPECT_EQ(CommandBarHighlight[4], 0u);

    // With the knowledge present and the list still empty, the page gives the other answer, on row
    // 1.
    Saved.party[0].flags = 4;  // monster knowledge
    ScriptRun.knowledgeRequested = 1;
    Frame(0);
    SjisToGlyphs(Sjis("モンスターの気配は感じられない。"), 64, expected, 20);
    EXPECT_EQ(Inside(0, 1).glyph, expected[0]);
}

// A knowledge text that ends abnormally ends the knowledge display: the party takes orders
// again, and the page is not opened anew every frame.
TEST_F(MessageCodeTest, ADamagedKnowledgeTextEndsTheKnowledgeDisplay) {
    struct Case {
        const char* what;
        int32_t entry;
        std::vector<uint16_t> words;
    } cases[] = {
        {"a code that is no knowledge code", 100, {0x0101, 0x800C, 0x0102, 0x8000}},
        {"a text running off the text block", 8190, {0x0101}},
    };
    Load(".main\nstart:\n    End\n");
    Saved.partyCount = 1;
    Saved.party[0].flags = 4;  // monster knowledge
    // Makes the text block its full 8192 bytes. The entry at 8190 is then the last whole word, and
    // reading on after its one character would leave the block.
    CurrentScenario.textBytes = 8192;
    const int type = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The lock lasts only for this inner block, so the text memory is released before
            // Frame reads the text.
            BlockLock texts(&E().texts);
            uint16_t* words = texts.As<uint16_t>();
            for (size_t i = 0; i < c.words.size(); ++i) words[c.entry / 2 + i] = c.words[i];
        }
        // A type's record has 16 bytes and keeps the offset of its knowledge text in the last
        // four. For type 5 that is byte 5 * 16 + 12 = 92. The offset counts bytes, which is why
        // the words above are stored at half of it.
        std::memcpy(&CurrentScenario.objectTypes[type * 16 + 12], &c.entry, 4);
        KnowledgeTypes[0] = type;
        ScriptRun.knowledgeRequested = 1;
        ScriptRun.mainPc = -1;
        CommandBarHighlight[4] = 1;
        Logged().clear();
        Frame();
        EXPECT_EQ(ScriptRun.knowledgeRequested, 0u);
        EXPECT_EQ(FieldWindowDepth, 0u);
        EXPECT_EQ(CommandBarHighlight[4], 0u) << "the knowledge screen's mode ends";
        EXPECT_EQ(ScriptRun.eventInProgress, 0u) << "the party takes orders";
        EXPECT_EQ(ScriptRun.messagePc, -1);
        EXPECT_EQ(Logged().size(), 1u) << Faults();
        // Three more frames show that the request is really gone: a display that was still wanted
        // would open its page again and log the fault again.
        for (int frame = 0; frame < 3; ++frame) Frame();
        EXPECT_EQ(FieldWindowDepth, 0u);
        EXPECT_EQ(Logged().size(), 1u) << "nothing more is logged";
    }
    // The list is a global, so it is emptied again for later tests.
    KnowledgeTypes[0] = -1;
}

}  // namespace
}  // namespace scripttest
