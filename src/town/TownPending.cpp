#include "town/TownPending.h"

// PENDING: the wizard's house, the elder, the king's audience and the academy are not built yet.
void StartAudience() {}
void ApplyItemRename(const uint16_t* /*glyphs*/) {}
void HandleWizardWindows() {}
void HandleElderWindows() {}
void HandleAcademyWindows() {}

// PENDING: changing jobs and passing time are not built yet.
void OpenPassTimeWindow() {}
void ChangeJobOfChosenCharacter() {}
void HandleJobWindows() {}

// PENDING: the volume window and the music player are not built yet.
void OpenVolumeWindow() {}
void OpenMusicPlayer() {}
void HandleMusicWindows() {}
