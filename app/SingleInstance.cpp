/*
 * Decides whether this process runs on or ends: it claims the Id first and asks the running copy
 * only when another process holds it.
 */
#include "app/SingleInstance.h"

#include "platform/InstanceChannel.h"
#include "platform/Log.h"

std::optional<int> ClaimSingleInstance(IInstanceChannel& Channel, const std::string& Id) {
  switch (Channel.Claim(Id)) {
    case TInstanceClaim::icFirst: return std::nullopt;
    // An undecided claim starts the program too, so two copies can then run side by side.
    case TInstanceClaim::icUnknown:
      LogWarning("cannot tell whether Glowdock already runs in this session; starting");
      return std::nullopt;
    case TInstanceClaim::icAnother: break;
  }
  switch (Channel.AskFirst(Id)) {
    case TInstanceAsk::iaAnswered:
      LogInfo("Glowdock already runs in this session: it shows its settings window");
      return 0;
    case TInstanceAsk::iaNoWay:
      LogWarning("Glowdock already runs in this session");
      return 0;
    case TInstanceAsk::iaNoAnswer: break;
  }
  LogError("Glowdock already runs in this session but did not answer");
  return 1;
}
