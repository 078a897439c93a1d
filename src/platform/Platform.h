#pragma once
// The platform layer: everything the game needs of the host, behind one small interface. Two
// backends implement it: sdl/ for the game, headless/ for tests, benchmarks and tools.
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "platform/Pointer.h"
#include "platform/System.h"
