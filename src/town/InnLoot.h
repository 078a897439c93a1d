#pragma once
// The town action handler's side of the inn after an adventure: the opening of its windows, the
// offering of the quest item to the king, the actions on a chosen found or carried item, the
// receivers of a found item, the yes/no answers and the finish question. The idle step of the
// town runs the timed parts (the king's reward, the sharing of the gold, the way out).
#include <cstdint>

// The members' items window opens (the inn's talk has opened).
void OpenInnItemsWindow();
// The Shift-JIS name of the item offered to the king; empty when there is none.
const char* OfferedItemName();
// The yes/no window answered while the inn is shown (the sound is played and the window closed
// by the caller).
void AnswerInnQuestion(bool yes);
// A choice, or a settled display window, among the inn's windows (41 to 47).
void HandleInnWindows();
// The adventure's experience pool.
uint32_t AdventureExperience();
// The found items not yet handed out.
uint32_t FoundItemsLeft();
