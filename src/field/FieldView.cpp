#include "field/FieldView.h"

#include "gamedata/SavedState.h"

uint16_t& ScrollPos = Saved.scrollPos;
uint8_t& ScrollColumn = Saved.scrollColumn;
uint8_t& LastScrollColumn = Saved.lastScrollColumn;
uint16_t& SceneFrame = Saved.sceneFrame;
uint16_t& SceneFrameLimit = Saved.sceneFrameLimit;
uint16_t& SceneKind = Saved.sceneKind;
uint16_t& SceneVariant = Saved.sceneVariant;
uint16_t& FieldFlags = Saved.fieldFlags;

uint32_t AutoScroll = 0;
