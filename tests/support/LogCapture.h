#pragma once
// Collects what the game logs while it lives, in place of standard error.
//
//   testsupport::LogCapture log;
//   LoadSomething();
//   EXPECT_TRUE(log.Mentions("SE/SS030.WAV"));
#include <string>
#include <vector>

#include "engine/Log.h"

namespace testsupport {

class LogCapture {
public:
    LogCapture() {
        Lines().clear();
        SetLogSink([](LogChannel, const std::string& line) { Lines().push_back(line); });
    }
    ~LogCapture() { SetLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return Lines(); }
    // True when a logged line holds `text`.
    bool Mentions(const std::string& text) const {
        for (const std::string& line : Lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::string All() const {
        std::string all;
        for (const std::string& line : Lines()) all += line + "\n";
        return all;
    }

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
};

}  // namespace testsupport
