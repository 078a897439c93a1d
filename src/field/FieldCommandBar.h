#pragma once
// Field command input state that the input layer reads.
#include <cstdint>

// 1 while a field screen or command is being served or the pointer rests on the command bar.
extern uint32_t FieldMenuOpen;
