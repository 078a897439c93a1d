#pragma once
// The game's own values that a replay script may expect or print, by name. Some take an index
// (`gold 3` is the gold of roster member 3).
#include <cstddef>
#include <cstdint>
#include <string>

namespace replay {

struct GameValueName {
    const char* name;
    bool indexed;       // takes an index after the name
    uint32_t indexEnd;  // indices run from 0 below this
    const char* meaning;
};

// The known name, or null.
const GameValueName* FindGameValue(const std::string& name);
// The value as text, as `expect` compares it and `print` shows it.
std::string ReadGameValue(const GameValueName& value, uint32_t index);

// `message-box` reads only the boxes shown from this count on: those of the script under way.
void SetMessageBoxBase(size_t count);

// The town's values (TownValues.cpp), which FindGameValue and ReadGameValue include.
const GameValueName* FindTownValue(const std::string& name);
std::string ReadTownValue(const GameValueName& value, uint32_t index);

}  // namespace replay
