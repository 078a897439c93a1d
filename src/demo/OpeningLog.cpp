/*
 * Writes fault lines to stderr, on by default, until one global flag silences them.
 */
#include "demo/OpeningLog.h"

#include <cstdio>

namespace {
bool g_quiet = false;
}

void OpeningLog(const std::string& file, const std::string& reason) {
    if (!g_quiet) std::fprintf(stderr, "opening: %s: %s\n", file.c_str(), reason.c_str());
}

void SetOpeningLogQuiet(bool quiet) { g_quiet = quiet; }
