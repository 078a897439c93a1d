#pragma once
// Field state that script variables and opcodes reach, answered by the field's object bank,
// party and status panel below the script's own files.
#include <cstdint>

// The fields of field object `object` (0..63) that script variables name (30..44, 52..54, 56,
// 57, 61, 63..68); built by the object bank.
uint16_t ReadObjectVariable(int object, int variable);
void WriteObjectVariable(int object, int variable, uint16_t value);
// The change bits of field object `object` (1 pattern, 2 pixel x from the cell, 4 pixel
// y from the cell, 8 cell column from the pixel, 16 cell row from the pixel).
void MarkObjectChange(int object, uint32_t bits);
// Field object `object` stops talking (its talking flag 2 is cleared).
void ClearObjectTalking(int object);

// The swords and paired actors follow the leader's actor to its new cell.
void PlaceLeaderPairedActors();

// Status panel cells that a script write redraws.
enum class PanelCell : uint8_t { Hp, Mp };
// The status panel redraws that cell of party member `member`.
void RedrawPanelCell(int member, PanelCell cell);

// The boss gauge's value (0..250).
uint16_t BossGaugeValue();
void SetBossGaugeValue(uint16_t value);
