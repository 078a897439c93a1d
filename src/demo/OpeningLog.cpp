#include "demo/OpeningLog.h"

#include <cstdio>

void OpeningLog(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "opening: %s: %s\n", file.c_str(), reason.c_str());
}
