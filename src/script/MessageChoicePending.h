#pragma once
// The message engine's choice windows, not built yet.

// PENDING: choice mode of the message engine (a choice window of a scripted message waits
// for the answer); never on until the message engine exists.
bool MessageChoiceMode();
