/*
 * Defines the sound layer's two global states and resets them.
 */
#include "sound/SoundState.h"

SoundEffectsState soundEffects;
SoundMusicState soundMusic;

void ResetSoundForProgramStart() {
    soundEffects = SoundEffectsState{};
    soundMusic = SoundMusicState{};
}
