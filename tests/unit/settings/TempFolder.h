// A scratch folder for one test, used as $XDG_CONFIG_HOME and removed afterwards,
// and helpers for the bytes of the files in it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

class TTempFolder {
public:
  TTempFolder() {
    char tmpl[] = "/tmp/glowdock-settings-XXXXXX";
    // mkdtemp fills in the six X characters in place, so the template has to be a writable array.
    FPath = ::mkdtemp(tmpl);
    // Copied before setenv replaces the value. An empty optional means the variable was not set,
    // so the destructor unsets it again rather than leaving it empty.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) FOldConfig = old;
    ::setenv("XDG_CONFIG_HOME", FPath.c_str(), 1);
  }
  ~TTempFolder() {
    if (FOldConfig)
      ::setenv("XDG_CONFIG_HOME", FOldConfig->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    // With an error code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(FPath, ec);
  }
  // A copy would remove the same folder and restore the variable a second time.
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::string& Path() const { return FPath; }
  std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }

private:
  std::string FPath;
  std::optional<std::string> FOldConfig;
};

inline std::vector<std::uint8_t> FileBytes(const std::string& FileName) {
  // A file that cannot be opened yields no bytes, the same as an empty one.
  std::ifstream f(FileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& FileName, const std::string& Bytes) {
  std::filesystem::create_directories(std::filesystem::path(FileName).parent_path());
  std::ofstream(FileName, std::ios::binary) << Bytes;
}

inline std::string AsText(const std::vector<std::uint8_t>& Bytes) { return {Bytes.begin(), Bytes.end()}; }

// Text as UTF-16 bytes behind their byte-order mark.
inline std::string Utf16(const std::u16string& Text, bool BigEndian) {
  std::string out = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : Text) {
    // For U+20AC, hi is 0x20 and lo is 0xAC: big-endian text gets 20 AC, little-endian AC 20.
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += BigEndian ? hi : lo;
    out += BigEndian ? lo : hi;
  }
  return out;
}
