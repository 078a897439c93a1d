#pragma once
// The dojo: a year's training that raises a stat or teaches a technique.

// Choices of the dojo menu (9), the trainings (19) and the request window (16) in the dojo.
void HandleDojoWindows();
