#pragma once
// What the field asks of the message engine, and what the message engine asks of the scenario
// and its objects.
#include <cstdint>

struct ItemRecord;

// A choice window of a scripted message waits for its answer: the pointer points.
bool MessageChoiceMode();

// Item i (0..7) of the scenario's found-item list, or null outside it.
const ItemRecord* FoundItem(int i);
// The knowledge entry of object type t: a byte offset into the text block, or -1 when the type
// has none.
int32_t KnowledgeEntry(int type);

// The object types whose knowledge pages are to be shown; -1 marks an empty entry.
constexpr int kKnowledgeTypes = 8;
extern int32_t KnowledgeTypes[kKnowledgeTypes];

// The field's program messages (a door too heavy, the leader's notices): one piece of text, a
// name as glyphs, and the end of the reward pause.
void ShowFieldMessage(const char* text, int colour, bool newLine, int openMode);
void ShowFieldGlyphs(const uint16_t* glyphs, int colour);
void EndRewardPause();
