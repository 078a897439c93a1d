#pragma once
// The temple: confession, prayer, donations and the revival of the dead.

// Choices of the temple menu (7), the dead list (2) and the request window (16) in the temple.
void HandleTempleWindows();
