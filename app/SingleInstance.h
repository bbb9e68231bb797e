// One copy of the program per user session: a later start asks the running copy to show
// its settings window and ends.
#pragma once

#include <optional>
#include <string>

class IInstanceChannel;

// Claims Id through Channel. nullopt: this process is the session's copy and goes on
// (Channel must live as long as it runs; set Channel.OnActivate to answer later starts).
// Otherwise the exit code of this process: 0 once the running copy took the request or
// could not be asked (it holds a lock file), 1 when it did not answer.
std::optional<int> ClaimSingleInstance(IInstanceChannel& Channel, const std::string& Id);
