#include "platform/linux/SysfsPowerSource.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

constexpr const char* kAttrNames[] = {"online", "present", "status", "capacity", "energy_now", "energy_full",
                                      "power_now", "charge_now", "charge_full", "current_now"};

// Reads a small attribute file from its start into Buf; the text without trailing blanks.
bool ReadAttr(int Fd, char (&Buf)[64], std::string_view& Text) {
  if (Fd < 0) return false;
  const ssize_t n = pread(Fd, Buf, sizeof Buf - 1, 0);
  if (n <= 0) return false;
  std::size_t len = static_cast<std::size_t>(n);
  while (len > 0 && (Buf[len - 1] == '\n' || Buf[len - 1] == ' ')) --len;
  Text = std::string_view(Buf, len);
  return true;
}

bool ReadNumber(int Fd, long long& Value) {
  char buf[64];
  std::string_view text;
  if (!ReadAttr(Fd, buf, text)) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), Value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Reads a one-line attribute while the supply list is built (may allocate).
std::string ReadLine(int DirFd, const std::string& Name, const char* Attr) {
  const int fd = openat(DirFd, (Name + "/" + Attr).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buf[64];
  std::string_view text;
  std::string result = ReadAttr(fd, buf, text) ? std::string(text) : std::string();
  close(fd);
  return result;
}

bool IsMainsType(std::string_view Type) { return Type == "Mains" || Type.starts_with("USB") || Type == "Wireless"; }

struct linux_dirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

}  // namespace

TSysfsPowerSource::TSysfsPowerSource(std::string Root) : FRoot(std::move(Root)) { OpenRoot(); }

bool TSysfsPowerSource::OpenRoot() {
  if (FRootFd < 0) FRootFd = open(FRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return FRootFd >= 0;
}

TSysfsPowerSource::~TSysfsPowerSource() {
  CloseAll();
  if (FRootFd >= 0) close(FRootFd);
}

void TSysfsPowerSource::CloseAll() {
  for (TSupply& s : FSupplies)
    for (int fd : s.Fd)
      if (fd >= 0) close(fd);
  FSupplies.clear();
}

// An order-independent hash of the folder's entry names, listed without allocating.
bool TSysfsPowerSource::ListSignature(unsigned long long& Signature) {
  if (lseek(FRootFd, 0, SEEK_SET) < 0) return false;
  alignas(linux_dirent64) char buf[4096];
  Signature = 0;
  for (;;) {
    const long n = syscall(SYS_getdents64, FRootFd, buf, sizeof buf);
    if (n < 0) return false;
    if (n == 0) return true;
    for (long off = 0; off < n;) {
      const auto* d = reinterpret_cast<const linux_dirent64*>(buf + off);
      unsigned long long h = 1469598103934665603ull;
      for (const char* p = d->d_name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
      Signature += h;
      off += d->d_reclen;
    }
  }
}

void TSysfsPowerSource::Rescan() {
  CloseAll();
  const int fd = dup(FRootFd);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) close(fd);
    return;
  }
  rewinddir(dir);  // the duplicate shares the listing's offset
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.starts_with('.')) continue;
    const std::string type = ReadLine(FRootFd, name, "type");
    TSupply s;
    s.IsBattery = type == "Battery";
    if (!s.IsBattery && !IsMainsType(type)) continue;
    // Supplies of mice, keyboards and phones say "Device"; they do not power the machine.
    if (ReadLine(FRootFd, name, "scope") == "Device") continue;
    for (int a = 0; a < aCount; ++a)
      s.Fd[a] = openat(FRootFd, (name + "/" + kAttrNames[a]).c_str(), O_RDONLY | O_CLOEXEC);
    FSupplies.push_back(s);
  }
  closedir(dir);
}

bool TSysfsPowerSource::ChargeMoved() {
  for (const TSupply& s : FSupplies) {
    long long cap = 0;
    if (s.IsBattery && s.Capacity >= 0 && ReadNumber(s.Fd[aCapacity], cap) && cap != s.Capacity) return true;
  }
  return false;
}

bool TSysfsPowerSource::GetStatus(TPowerStatus& Status) {
  if (!OpenRoot()) {
    // A kernel without the power-supply class knows of no battery: the machine is on mains.
    if (errno != ENOENT) return false;
    Status = TPowerStatus();
    Status.ACLineStatus = TPowerStatus::ACOnline;
    Status.BatteryFlag = TPowerStatus::FlagNoBattery;
    return true;
  }
  unsigned long long sig = 0;
  if (!ListSignature(sig)) return false;
  if (!FScanned || sig != FSignature) {
    Rescan();
    FSignature = sig;
    FScanned = true;
  }

  bool anyMains = false, mainsOnline = false, charging = false, discharging = false;
  int batteries = 0;
  // The combined percentage weighs each battery by its full energy (or charge) when all
  // of them give it in the same unit, else every battery counts alike.
  double pctByEnergy = 0, pctByCharge = 0, pctPlain = 0;
  bool allEnergy = true, allCharge = true;
  long long energyNow = 0, energyFull = 0, power = 0, chargeNow = 0, chargeFull = 0, current = 0;

  for (TSupply& s : FSupplies) {
    s.Capacity = -1;
    long long v = 0;
    if (!s.IsBattery) {
      if (!ReadNumber(s.Fd[aOnline], v)) continue;
      anyMains = true;
      if (v == 1) mainsOnline = true;
      continue;
    }
    if (ReadNumber(s.Fd[aPresent], v) && v == 0) continue;
    char buf[64];
    std::string_view status;
    if (!ReadAttr(s.Fd[aStatus], buf, status)) {
      FScanned = false;  // its device went away: list the folder afresh next time
      continue;
    }
    if (status == "Charging") charging = true;
    if (status == "Discharging") discharging = true;

    long long en = 0, ef = 0, pw = 0, cn = 0, cf = 0, cu = 0, cap = -1;
    const bool hasEnergy = ReadNumber(s.Fd[aEnergyNow], en) && ReadNumber(s.Fd[aEnergyFull], ef) && ef > 0;
    const bool hasCharge = ReadNumber(s.Fd[aChargeNow], cn) && ReadNumber(s.Fd[aChargeFull], cf) && cf > 0;
    double pct;
    // The kernel's own figure is the one firmware calibrates; the ratio is the fallback.
    if (ReadNumber(s.Fd[aCapacity], cap) && cap >= 0) {
      s.Capacity = cap;
      pct = static_cast<double>(cap);
    } else if (hasEnergy) {
      pct = 100.0 * static_cast<double>(en) / static_cast<double>(ef);
    } else if (hasCharge) {
      pct = 100.0 * static_cast<double>(cn) / static_cast<double>(cf);
    } else {
      continue;  // a battery that tells nothing about its charge
    }
    ++batteries;
    pctPlain += pct;
    allEnergy = allEnergy && hasEnergy;
    allCharge = allCharge && hasCharge;
    if (hasEnergy) {
      energyNow += en;
      energyFull += ef;
      if (ReadNumber(s.Fd[aPowerNow], pw)) power += std::llabs(pw);
      pctByEnergy += pct * static_cast<double>(ef);
    }
    if (hasCharge) {
      chargeNow += cn;
      chargeFull += cf;
      if (ReadNumber(s.Fd[aCurrentNow], cu)) current += std::llabs(cu);
      pctByCharge += pct * static_cast<double>(cf);
    }
  }

  Status = TPowerStatus();
  // A machine without a battery runs on mains whatever its idle ports say; with no AC
  // supply listed, one that is not running down its battery is on mains too.
  const bool plugged = batteries == 0 || (anyMains ? mainsOnline : !discharging);
  Status.ACLineStatus = plugged ? TPowerStatus::ACOnline : TPowerStatus::ACOffline;
  if (batteries == 0) {
    Status.BatteryFlag = TPowerStatus::FlagNoBattery;
    return true;
  }
  const double pct = allEnergy   ? pctByEnergy / static_cast<double>(energyFull)
                     : allCharge ? pctByCharge / static_cast<double>(chargeFull)
                                 : pctPlain / batteries;
  const int percent = static_cast<int>(std::lround(std::clamp(pct, 0.0, 100.0)));
  Status.BatteryLifePercent = static_cast<std::uint8_t>(percent);
  Status.BatteryFlag = PowerLevelFlags(percent) | (charging ? TPowerStatus::FlagCharging : 0);
  // Times are estimates for running on battery; on mains they are unknown.
  if (!plugged) {
    long long now = 0, full = 0, rate = 0;
    if (allEnergy && power > 0) {
      now = energyNow, full = energyFull, rate = power;
    } else if (allCharge && current > 0) {
      now = chargeNow, full = chargeFull, rate = current;
    }
    if (rate > 0) {
      Status.BatteryLifeTime = static_cast<std::uint32_t>(std::min<long long>(now * 3600 / rate, 0xFFFFFFFEll));
      Status.BatteryFullLifeTime = static_cast<std::uint32_t>(std::min<long long>(full * 3600 / rate, 0xFFFFFFFEll));
    }
  }
  return true;
}
