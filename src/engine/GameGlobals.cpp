/*
 * Defines the shared mode and input state, all zero or false at start.
 */
#include "engine/GameGlobals.h"

uint16_t GameMode = 0;
uint16_t SubState = 0;
uint8_t InputButtons = 0;
uint8_t MouseButtons = 0;
uint8_t MouseInput = 0;
uint8_t PreviousButtons = 0;
uint8_t PreviousMouseButtons = 0;
uint32_t MouseMode = 0;
uint32_t PointerIdleCount = 0;
bool AppActive = false;
