// The power record from the kernel's power-supply class folder: every system battery
// combined, mains and USB supplies for the AC line.
#pragma once

#include <string>
#include <vector>

#include "platform/PowerSource.h"

class TSysfsPowerSource : public IPowerSource {
public:
  explicit TSysfsPowerSource(std::string Root = "/sys/class/power_supply");
  ~TSysfsPowerSource() override;
  TSysfsPowerSource(const TSysfsPowerSource&) = delete;
  TSysfsPowerSource& operator=(const TSysfsPowerSource&) = delete;

  // The attribute files stay open between polls and are read into fixed buffers; the
  // folder is listed into a fixed buffer too and only rescanned when its entries change.
  bool GetStatus(TPowerStatus& Status) override;
  // Reads only each battery's percentage: whether one differs from the last GetStatus.
  bool ChargeMoved() override;

private:
  enum TAttr { aOnline, aPresent, aStatus, aCapacity, aEnergyNow, aEnergyFull, aPowerNow,
               aChargeNow, aChargeFull, aCurrentNow, aCount };
  struct TSupply {
    bool IsBattery = false;
    int Fd[aCount];
    long long Capacity = -1;  // at the last GetStatus; -1 when it had none
  };

  bool OpenRoot();
  bool ListSignature(unsigned long long& Signature);
  void Rescan();
  void CloseAll();

  std::string FRoot;
  int FRootFd = -1;
  unsigned long long FSignature = 0;
  bool FScanned = false;
  std::vector<TSupply> FSupplies;
};
