// Named locks held for the life of the process (the stand-in for named mutexes).
#pragma once

#include <string>

// Creates the lock Name and "Global\" + Name. Neither is ever tested: a second copy
// of the program still runs. Failures are ignored.
void CreateInstanceMutexes(const std::string& Name);
