#pragma once
// Field command input state that the input layer reads.
#include <cstdint>

#include "field/FieldState.h"

// 1 while a field screen or command is being served or the pointer rests on the command bar.
inline auto& FieldMenuOpen = fieldPlay.FieldMenuOpen;
