// Calls and returns across the call stack, and scripts as coroutines across frames.
#include <gtest/gtest.h>

#include "engine/GameGlobals.h"
#include "field/Actor.h"
#include "field/FieldView.h"
#include "platform/Pointer.h"
#include "script/ScriptTestSupport.h"

namespace {

using scripttest::ScriptTest;

class FlowTest : public ScriptTest {};

TEST_F(FlowTest, CallsNestToTheStacksFullDepthAndReturnInOrder) {
    // A recursion R1 levels deep; each level adds one to R2 on its way back.
    Load(".main\nstart:\n    Call down\n    End\n"
         "down:\n    DecR R1\n    CmpRI R1, 0\n    Jcc eq, ret\n    Call down\n    IncR R2\n    Ret\n");
    E().R[1] = ScriptEngine::kStackFrames;  // the first call and 255 more fill all 256 frames
    EXPECT_EQ(RunFrom(), 1u);
    EXPECT_EQ(E().R[2], ScriptEngine::kStackFrames - 1);
    EXPECT_EQ(E().depth, 0u);
    EXPECT_EQ(ScriptRun.mainPc, -1);
    EXPECT_FALSE(Faulted()) << Faults();
}

TEST_F(FlowTest, ACallBeyondTheStackIsRefusedAndEndsTheRun) {
    Load(".main\nstart:\n    Call down\n    End\n"
         "down:\n    DecR R1\n    CmpRI R1, 0\n    Jcc eq, ret\n    Call down\n    IncR R2\n    Ret\n");
    E().R[1] = ScriptEngine::kStackFrames + 1;
    ScriptRun.eventInProgress = 1;
    RunFrom();
    EXPECT_EQ(E().depth, static_cast<uint32_t>(ScriptEngine::kStackFrames));
    EXPECT_EQ(E().R[2], 0u);  // nothing after the refused call ran
    EXPECT_EQ(ScriptRun.mainPc, -1);
    EXPECT_EQ(ScriptRun.eventInProgress, 0u);
    EXPECT_TRUE(Faulted());
}

TEST_F(FlowTest, ReturnsSetTheRunsResult) {
    Load(".main\nstart:\n    Call no\n    MovRI R1, 1\n    End\n"
         "no:\n    RetFalse\n"
         "yes:\n    Call no\n    RetTrue\n");
    EXPECT_EQ(RunFrom(), 0u);  // the return-false answer stays for the rest of the run
    EXPECT_EQ(E().R[1], 1u);
    EXPECT_EQ(RunFrom("yes"), 1u);
    // Every run starts true and with the first party member as the current character.
    EXPECT_EQ(CurrentCharacter, &Saved.party[0]);
}

TEST_F(FlowTest, ReturnTrueHandsThePointerBackToTheLeaderAndDropsTheInput) {
    Load(".main\nstart:\n    RetTrue\n");
    ASSERT_TRUE(OpenTestDisplay());
    MouseMode = 1;
    ActorTable[0].col = 10;
    ActorTable[0].row = 12;
    ScrollColumn = 2;
    Saved.leader.facing = 4;  // right
    InputButtons = kButtonConfirm;
    MouseInput = kMouseLeft;
    RunFrom();
    int x = 0, y = 0;
    platform::GetPointer(x, y);
    EXPECT_EQ(x, (10 - 2) * 16 + 8 + 16);
    EXPECT_EQ(y, 12 * 16 - 8);
    EXPECT_EQ(InputButtons, 0);
    EXPECT_EQ(MouseInput, 0);
}

TEST_F(FlowTest, TheHighWordOfAnAddressIsIgnored) {
    Load(".main\nstart:\n    LoadRM R1, data@7\n    Jmp next@0xFFFF\n    End\n"
         "next:\n    MovRI R2, 2\n    End\ndata: .word 41\n");
    RunFrom();
    EXPECT_EQ(E().R[1], 41u);
    EXPECT_EQ(E().R[2], 2u);
}

TEST_F(FlowTest, AReturnAtDepthZeroEndsAndTheSpeakerStopsTalking) {
    Load(".main\nstart:\n    Ret\n");
    E().speaker = 3;
    ScriptRun.eventInProgress = 1;
    RunFrom();
    EXPECT_EQ(E().speaker, 0u);
    EXPECT_EQ(ScriptRun.mainPc, -1);
    EXPECT_EQ(ScriptRun.eventInProgress, 0u);
    // Inside the objects' behaviour scripts the speaker keeps talking.
    E().speaker = 3;
    ScriptRun.behaviourRun = 1;
    RunFrom();
    EXPECT_EQ(E().speaker, 3u);
}

TEST_F(FlowTest, AMainCallIntoTheMessageScriptHandsOverAndComesBack) {
    Load(".main\nstart:\n    CallMsg talk\nback:\n    End\n"
         ".message\ntalk:\n    .word 0x0101\n    End\n");
    RunFrom();
    EXPECT_EQ(ScriptRun.messagePc, MessageLabel("talk"));
    EXPECT_EQ(ScriptRun.eventInProgress, 1u);
    ASSERT_EQ(E().depth, 1u);
    EXPECT_EQ(E().stack[0].kind, ScriptEngine::kFrameMain);
    EXPECT_EQ(E().stack[0].returnPc, Label("back"));
    // A frame pushed by the message script's call into the main script: the main return
    // restores both PCs and stops, so that the message goes on after its call.
    E().depth = 0;
    ScriptRun.messagePc = -1;
    ASSERT_TRUE(E().PushFrame({50, 60, 70, ScriptEngine::kFrameMessage}));
    Load(".main\nstart:\n    Ret\n    MovRI R1, 1\n");
    RunFrom();
    EXPECT_EQ(ScriptRun.mainPc, 60);
    EXPECT_EQ(ScriptRun.messagePc, 70);
    EXPECT_EQ(E().depth, 0u);
    EXPECT_EQ(E().R[1], 0u);
}

TEST_F(FlowTest, AWaitStopsTheScriptWhichGoesOnAfterTheFramesHavePassed) {
    Load(".main\nstart:\n    MovRI R1, 1\n    Wait 3\n    MovRI R1, 2\n    Wait 1\n    MovRI R1, 3\n    End\n"
         "idle:\n    IncR R5\n    End\n");
    ScriptRun.mainPc = Label("start");
    E().Step();
    EXPECT_EQ(E().R[1], 1u);
    EXPECT_EQ(ScriptRun.eventInProgress, 1u);
    for (int frame = 0; frame < 3; ++frame) {
        E().Step();
        EXPECT_EQ(E().R[1], 1u) << "frame " << frame;
    }
    E().Step();
    EXPECT_EQ(E().R[1], 2u);
    E().Step();
    E().Step();
    EXPECT_EQ(E().R[1], 3u);
    EXPECT_EQ(ScriptRun.mainPc, -1);
    EXPECT_EQ(ScriptRun.eventInProgress, 0u);
    // With nothing suspended, every step starts the idle entry from its first word.
    E().Step();
    E().Step();
    EXPECT_EQ(E().R[5], 2u);
}

TEST_F(FlowTest, AScriptThatNeverStopsCostsOneBudgetAFrame) {
    Load(".main\nstart:\n    IncR R1\n    Jmp start\n");
    E().instructionBudget = 1000;
    ScriptRun.mainPc = Label("start");
    E().Step();
    EXPECT_EQ(E().R[1], 500u);
    EXPECT_NE(ScriptRun.mainPc, -1);  // suspended where the budget ran out
    EXPECT_EQ(Logged().size(), 1u);
    E().Step();
    EXPECT_EQ(E().R[1], 1000u);
    EXPECT_EQ(Logged().size(), 1u);  // said once
}

}  // namespace
