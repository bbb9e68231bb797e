// Reaching the copy of the program that already runs in this user session.
#pragma once

#include <functional>
#include <memory>
#include <string>

enum class TInstanceClaim {
  icFirst,    // this process holds the name: it is the session's copy
  icAnother,  // another process holds it
  icUnknown,  // neither could be told (no bus and no lock file): go on as if first
};

enum class TInstanceAsk {
  iaAnswered,  // the first copy took the request
  iaNoWay,     // there is no channel to the first copy (its claim is a lock file)
  iaNoAnswer,  // the first copy was asked and did not answer
};

class IInstanceChannel {
public:
  virtual ~IInstanceChannel() = default;
  // Claims Id (the application id) for this user session for as long as the channel
  // lives. After icFirst, requests of later copies call OnActivate from the main loop.
  virtual TInstanceClaim Claim(const std::string& Id) = 0;
  // Asks the copy that holds Id to show its settings window; waits for its answer.
  virtual TInstanceAsk AskFirst(const std::string& Id) = 0;

  std::function<void()> OnActivate;
};

// The system's channel: the session bus name, or a per-user lock file without a bus.
std::unique_ptr<IInstanceChannel> CreateInstanceChannel();
