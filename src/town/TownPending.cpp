#include "town/TownPending.h"

// PENDING: the facilities are not built yet.
void FacilityTalkIdle() {}
void GoWithChosenCharacter() {}
void ApplyItemRename(const uint16_t* /*glyphs*/) {}
void HandleTownVisitWindows() {}
void HandleWeaponShopWindows() {}
void HandleWizardWindows() {}
void HandleMedicineWindows() {}
void HandleTempleWindows() {}
void HandleElderWindows() {}
void HandleDojoWindows() {}
void HandleAcademyWindows() {}

// PENDING: changing jobs and passing time are not built yet.
void OpenPassTimeWindow() {}
void ChangeJobOfChosenCharacter() {}
void HandleJobWindows() {}

// PENDING: the volume window and the music player are not built yet.
void OpenVolumeWindow() {}
void OpenMusicPlayer() {}
void HandleMusicWindows() {}
