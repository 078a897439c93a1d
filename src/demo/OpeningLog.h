#pragma once
// The opening's fault log: one line on stderr for each file or picture that could not be used,
// with the file and the reason. The opening then goes on without it, as the game always has.
#include <string>

void OpeningLog(const std::string& file, const std::string& reason);

// Fuzzing feeds damaged files by the million: their lines would drown its own report.
void SetOpeningLogQuiet(bool quiet);
