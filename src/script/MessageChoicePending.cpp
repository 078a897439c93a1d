#include "script/MessageChoicePending.h"

// PENDING: no choice window until the message engine exists.
bool MessageChoiceMode() { return false; }
