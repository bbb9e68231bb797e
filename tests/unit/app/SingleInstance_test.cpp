/*
 * Runs ClaimSingleInstance against a scripted channel to check how the claim and the first copy's
 * answer become an exit code. No value lets this copy start, while 0 or 1 ends it.
 */
#include <gtest/gtest.h>

#include "app/SingleInstance.h"
#include "platform/InstanceChannel.h"

namespace {

// Returns preset results and records the calls, so a row can also prove that the first copy was
// not asked.
class TFakeChannel : public IInstanceChannel {
public:
  TInstanceClaim ClaimResult = TInstanceClaim::icFirst;
  TInstanceAsk AskResult = TInstanceAsk::iaAnswered;
  std::string Claimed;
  int Asked = 0;
  TInstanceClaim Claim(const std::string& Id) override {
    Claimed = Id;
    return ClaimResult;
  }
  TInstanceAsk AskFirst(const std::string& Id) override {
    // Claimed starts empty, so asking before claiming, or with a different id, fails here.
    EXPECT_EQ(Id, Claimed);
    ++Asked;
    return AskResult;
  }
};

}  // namespace

TEST(ClaimSingleInstance, OnlyALaterStartAsksTheFirstAndEnds) {
  struct Case {
    TInstanceClaim Claim;
    TInstanceAsk Ask;
    std::optional<int> Exit;
    int Asked;
  } cases[] = {
      {TInstanceClaim::icFirst, TInstanceAsk::iaAnswered, std::nullopt, 0},
      // Nothing could decide (no bus, no usable lock file): starting beats refusing to run.
      {TInstanceClaim::icUnknown, TInstanceAsk::iaAnswered, std::nullopt, 0},
      {TInstanceClaim::icAnother, TInstanceAsk::iaAnswered, 0, 1},
      {TInstanceClaim::icAnother, TInstanceAsk::iaNoWay, 0, 1},
      // A first copy that holds the name and hangs is not success.
      {TInstanceClaim::icAnother, TInstanceAsk::iaNoAnswer, 1, 1},
  };
  for (const auto& c : cases) {
    // A new channel for each row keeps Asked from adding up across cases.
    TFakeChannel channel;
    channel.ClaimResult = c.Claim;
    channel.AskResult = c.Ask;
    EXPECT_EQ(ClaimSingleInstance(channel, "invalid.example.app"), c.Exit)
        << static_cast<int>(c.Claim) << "/" << static_cast<int>(c.Ask);
    EXPECT_EQ(channel.Claimed, "invalid.example.app");
    EXPECT_EQ(channel.Asked, c.Asked);
  }
}
