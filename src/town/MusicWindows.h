#pragma once
// The two small windows of the system settings: the volume window (music and effect volume
// indices 0..9) and the music player, which steps through the music table and plays a piece.
#include <cstdint>
#include "town/TownState.h"

// The music player offers the music table's entries from 11 on.
constexpr uint32_t kFirstPlayerTrack = 11;

void OpenVolumeWindow();
// Opens the player on entry 29 (or the table's last entry when it is shorter); a table without
// entries past 10 has nothing to offer and the player refuses to open.
void OpenMusicPlayer();
// A value of window 50 or 58.
void HandleMusicWindows();
