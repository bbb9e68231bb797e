#include "platform/InstanceLock.h"
#include "platform/MainLoop.h"

int main() {
  CreateInstanceMutexes("GlowdockSetup");
  MainLoop::Run();
  return 0;
}
