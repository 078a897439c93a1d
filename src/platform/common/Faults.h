#pragma once
// Fault counters and the open counter that the common file and memory code honours. Only the
// headless backend sets them (through its InjectFault and Reset); on the SDL backend they stay
// at zero and cost one atomic load per call.
#include <string>

namespace platform::common {

enum class CommonFault : int { Open, Read, Write, Rename, Link, Allocate, Count };

// The next `count` calls of that kind fail; 0 clears. With `after`, that many calls succeed
// first.
void SetFault(CommonFault fault, int count, int after = 0);
// True when this call must fail (and uses up one of the injected failures).
bool TakeFault(CommonFault fault);

// Every open attempt, by game path, successful or not.
void CountOpen(const std::string& gamePath);
int OpenCount();
int OpenCount(const std::string& gamePathSubstring);

// Clears faults and open counts and puts the program and current folders back to how a fresh
// process finds them.
void ResetCommonState();
void ResetFolders();  // defined with the folder code

}  // namespace platform::common
