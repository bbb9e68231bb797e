// Feeds arbitrary bytes as a settings file to the INI store. Whatever it reads, written
// out and read back, must give the same content.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "settings/MemIniFile.h"

namespace {

// A file on a memory file system: the store reads files, and that read is part of the test.
std::string WorkFile(const char* Name) {
  static const std::string Folder = [] {
    std::string Path = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/glowdock-fuzz-") +
                       std::to_string(getpid());
    mkdir(Path.c_str(), 0700);
    return Path;
  }();
  return Folder + "/" + Name;
}

void WriteFile(const std::string& Name, const std::uint8_t* Data, std::size_t Size) {
  std::ofstream(Name, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data), Size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string File = WorkFile("config.cfg");
  WriteFile(File, Data, Size);
  TMemIniFile Ini(File);
  const std::vector<std::string> Lines = Ini.GetStrings();
  for (const std::string& Line : Lines) {
    const std::size_t Eq = Line.find('=');
    if (Eq == std::string::npos) continue;
    std::int32_t I = 0;
    TMemIniFile::TryStrToInt(Line.substr(Eq + 1), I);
  }
  Ini.ReadFloat("Global", "LowBatteryPercentage", 0);
  Ini.WriteInteger("Global", "ShowBattery", 1);

  const std::vector<std::uint8_t> Bytes = Ini.EncodedText();
  WriteFile(File, Bytes.data(), Bytes.size());
  TMemIniFile Back(File);
  if (Back.GetStrings() != Ini.GetStrings()) __builtin_trap();
  return 0;
}
