#include "sound/SoundState.h"

#include <cstring>

#include "sound/BgmTable.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundEffects.h"

void ResetSoundForProgramStart() {
    SoundReady = 0;
    for (uint32_t& master : SeMasters) master = 0;
    for (SeSlot& slot : SeSlots) slot = SeSlot{};
    SeThrottle = {0, -1, 0};
    std::memset(BgmTable, 0, sizeof(BgmTable));
    BgmCount = 0;
    std::memset(WaveTrackTable, 0, sizeof(WaveTrackTable));
    WaveTrackCount = 0;
    std::memset(BgmRequest.requestedName, 0, sizeof(BgmRequest.requestedName));
    BgmRequest.pending = 0;
    BgmRequest.wavState = kWavStopped;
    ForceScenarioBgm = 0;
    ActiveMusicPlayer = &BaseMusicPlayer;
}
