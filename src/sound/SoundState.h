#pragma once
// What the sound layer keeps from one frame to the next, and who puts it back. docs/state.md
// lists every edge of every layer.
//
// The players (BaseMusicPlayer, WavPlayer) are made with the program and started and shut down
// by the game's start-up and shutdown; a reset only makes the do-nothing player the active one.

// As the program holds it before it starts: no device, no effect loaded or playing, no throttle
// window, an empty music table, no music request and the WAV state stopped.
void ResetSoundForProgramStart();
