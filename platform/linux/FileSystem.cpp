#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrorText(const std::string& What, const std::string& Name, int Err) {
  return What + " " + Name + ": " + std::strerror(Err);
}

// Closes the descriptor when the scope ends unless it was released.
struct TFd {
  int Fd = -1;
  ~TFd() {
    if (Fd >= 0) ::close(Fd);
  }
};

bool WriteAll(int Fd, const std::uint8_t* Data, std::size_t Count) {
  while (Count > 0) {
    const ssize_t n = ::write(Fd, Data, Count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    Data += n;
    Count -= static_cast<std::size_t>(n);
  }
  return true;
}

// The file a write should replace: the target of a symbolic link, else the name itself.
std::string ResolveTarget(const std::string& FileName) {
  struct stat st {};
  if (::lstat(FileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char buf[PATH_MAX];
    if (::realpath(FileName.c_str(), buf)) return buf;
  }
  return FileName;
}

}  // namespace

namespace FileSystem {

bool FileExists(const std::string& FileName) {
  struct stat st {};
  return !FileName.empty() && ::stat(FileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& Dir) {
  struct stat st {};
  return !Dir.empty() && ::stat(Dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& Dir) {
  if (Dir.empty()) return false;
  if (DirectoryExists(Dir)) return true;
  const std::string parent = ExtractFileDir(Dir);
  if (!parent.empty() && parent != Dir && !ForceDirectories(parent)) return false;
  return ::mkdir(Dir.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(Dir));
}

std::string ExtractFileDir(const std::string& FileName) {
  std::size_t slash = FileName.rfind('/');
  if (slash == std::string::npos) return {};
  while (slash > 0 && FileName[slash - 1] == '/') --slash;
  return slash == 0 ? std::string("/") : FileName.substr(0, slash);
}

bool ReadWholeFile(const std::string& FileName, std::vector<std::uint8_t>& Data, std::string& Error) {
  Data.clear();
  TFd f{::open(FileName.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.Fd < 0) {
    Error = ErrorText("cannot open", FileName, errno);
    return false;
  }
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(f.Fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Error = ErrorText("cannot read", FileName, errno);
      Data.clear();
      return false;
    }
    if (n == 0) return true;
    Data.insert(Data.end(), buf, buf + n);
  }
}

bool WriteFileAtomic(const std::string& FileName, const std::vector<std::uint8_t>& Data, std::string& Error) {
  const std::string target = ResolveTarget(FileName);
  struct stat old {};
  const bool hadFile = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  static unsigned counter = 0;
  std::string temp;
  TFd f;
  for (int attempt = 0; attempt < 100 && f.Fd < 0; ++attempt) {
    temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    f.Fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (f.Fd < 0 && errno != EEXIST) break;
  }
  if (f.Fd < 0) {
    Error = ErrorText("cannot create", temp, errno);
    return false;
  }

  auto fail = [&](const char* What) {
    Error = ErrorText(What, temp, errno);
    ::close(f.Fd);
    f.Fd = -1;
    ::unlink(temp.c_str());
    return false;
  };
  if (hadFile && ::fchmod(f.Fd, old.st_mode & 07777) != 0) return fail("cannot set the mode of");
  if (!WriteAll(f.Fd, Data.data(), Data.size())) return fail("cannot write");
  if (::fsync(f.Fd) != 0) return fail("cannot flush");
  const int fd = f.Fd;
  f.Fd = -1;
  if (::close(fd) != 0) {
    Error = ErrorText("cannot close", temp, errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    Error = ErrorText("cannot replace", target, errno);
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; a failure here no longer endangers the old content.
  const std::string dir = ExtractFileDir(target);
  TFd d{::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (d.Fd >= 0) ::fsync(d.Fd);
  return true;
}

}  // namespace FileSystem
