#pragma once
// A script engine with a field map, so that messages open their balloons, plus the fresh-press
// states of the input as the scenario frame leaves them.
#include <cstdint>
#include <string>

#include "engine/GameGlobals.h"
#include "engine/Input.h"
#include "platform/Pointer.h"
#include "platform/headless/Headless.h"
#include "engine/MemoryBlocks.h"
#include "field/FieldMap.h"
#include "field/FieldView.h"
#include "field/FieldWindowStack.h"
#include "field/MessageWindow.h"
#include "script/ScriptTestSupport.h"

namespace scripttest {

class MessageTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        ASSERT_TRUE(CreateMemoryBlocks());
        map_ = new FieldMap;
        ASSERT_TRUE(map_->Create());
        GameFieldMap = map_;
        ResetFieldWindowStack();
        ResetMessageWindow();
        InputButtons = PreviousButtons = MouseButtons = PreviousMouseButtons = 0;
        MouseMode = 0;
        SubState = 0;
        ScrollColumn = 0;
        // The leader stands at screen column 20, row 20.
        ActorTable[0].col = 20;
        ActorTable[0].row = 20;
        ActorTable[0].width = 1;
        ActorTable[0].height = 2;
        ActorTable[0].link = 0xFFFF;
        for (int i = 136; i < 256; ++i) ActorTable[i].link = 0xFFFF;
    }
    void TearDown() override {
        ResetFieldWindowStack();
        GameFieldMap = nullptr;
        delete map_;
        DestroyMemoryBlocks();
        ScriptTest::TearDown();
    }

    // Runs the message from a message label as the script step starts it.
    void Say(const std::string& label = "talk") { E().RunMessageScript(MessageLabel(label)); }
    // One script step of the next frame with these buttons held (the previous frame's are kept).
    void Frame(uint8_t buttons = 0, uint8_t mouse = 0) {
        PreviousButtons = InputButtons;
        PreviousMouseButtons = MouseButtons;
        InputButtons = buttons;
        MouseButtons = mouse;
        platform::GetPointer(PointerPos.x, PointerPos.y);
        E().Step();
    }

public:
    using ScriptTest::Label;
    using ScriptTest::MessageLabel;
    const FieldWindow& Top() const { return FieldWindowStack[FieldWindowDepth - 1]; }
    const WindowCell& Inside(int c, int r) const { return Top().cells[(r + 1) * Top().width + c + 1]; }
    // The inside glyphs of a row of the top window, up to `n`.
    std::vector<uint16_t> Row(int r, int n = 16) const {
        std::vector<uint16_t> out;
        for (int c = 0; c < n; ++c) out.push_back(Inside(c, r).glyph);
        return out;
    }

protected:
    FieldMap* map_ = nullptr;
};

}  // namespace scripttest
