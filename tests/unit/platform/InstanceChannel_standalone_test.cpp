// The lock file that decides which copy runs when there is no session bus. A process of
// its own, so that no other test has opened a bus connection that GLib would reuse.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/InstanceChannel.h"

namespace {

class InstanceLockFile : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/glowdock-instance-XXXXXX";
    FDir = ::mkdtemp(tmpl);
    ::setenv("XDG_RUNTIME_DIR", FDir.c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + FDir + "/no-bus").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }
  std::string FDir;
};

}  // namespace

TEST_F(InstanceLockFile, FirstHoldsItUntilItEnds) {
  auto first = CreateInstanceChannel();
  ASSERT_EQ(first->Claim("invalid.example.app"), TInstanceClaim::icFirst);
  EXPECT_TRUE(std::filesystem::exists(FDir + "/invalid.example.app.lock"));
  {
    auto second = CreateInstanceChannel();
    EXPECT_EQ(second->Claim("invalid.example.app"), TInstanceClaim::icAnother);
    // Without a bus the first copy cannot be reached.
    EXPECT_EQ(second->AskFirst("invalid.example.app"), TInstanceAsk::iaNoWay);
    auto other = CreateInstanceChannel();
    EXPECT_EQ(other->Claim("invalid.example.other"), TInstanceClaim::icFirst);
  }
  first.reset();
  EXPECT_EQ(CreateInstanceChannel()->Claim("invalid.example.app"), TInstanceClaim::icFirst);
}

TEST_F(InstanceLockFile, APlantedLinkDecidesNothing) {
  std::filesystem::create_symlink(FDir + "/elsewhere", FDir + "/invalid.example.app.lock");
  EXPECT_EQ(CreateInstanceChannel()->Claim("invalid.example.app"), TInstanceClaim::icUnknown);
  EXPECT_FALSE(std::filesystem::exists(FDir + "/elsewhere"));
}
