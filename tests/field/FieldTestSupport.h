#pragma once
// A field map and the shared memory blocks on the headless backend, with helpers that read and
// write the blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/MemoryBlocks.h"
#include "field/FieldMap.h"
#include "support/Harness.h"

namespace fieldtest {

class FieldTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(CreateMemoryBlocks());
        map_ = new FieldMap;
        ASSERT_TRUE(map_->Create());
        GameFieldMap = map_;
    }
    void TearDown() override {
        GameFieldMap = nullptr;
        delete map_;
        DestroyMemoryBlocks();
        HeadlessTest::TearDown();
    }

    FieldMap& Map() { return *map_; }

    // A block's bytes as a typed pointer; the blocks never move while they are not resized.
    template <typename T>
    T* BlockAs(FieldBlock which) {
        GlobalBlock* block = map_->Block(which);
        T* data = static_cast<T*>(block->Lock());
        block->Unlock();
        return data;
    }
    static uint8_t* SharedBlock(GlobalBlock* block) {
        uint8_t* data = static_cast<uint8_t*>(block->Lock());
        block->Unlock();
        return data;
    }

private:
    FieldMap* map_ = nullptr;
};

}  // namespace fieldtest
