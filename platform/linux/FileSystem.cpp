#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <csignal>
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

// "<target>.tmp<pid>-<n>": the temporary of one write to Target.
std::string TempName(const std::string& Target, unsigned Counter) {
  return Target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(Counter);
}

// Removes the temporaries a killed writer left beside Target. One of a live process other
// than ours may be a write in progress and stays; ours are stale, since this process does
// not write the same file twice at once.
void RemoveStaleTemporaries(const std::string& Target) {
  const std::string dir = FileSystem::ExtractFileDir(Target);
  const std::string prefix = Target.substr(Target.rfind('/') + 1) + ".tmp";  // npos + 1 == 0
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name(e->d_name);
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    // A pid has at most 7 digits (pid_max is at most 2^22).
    if (dash == 0 || dash > 7 || dash == std::string_view::npos || dash + 1 == rest.size() ||
        rest.find_first_not_of("0123456789-") != std::string_view::npos || rest.find('-', dash + 1) != std::string_view::npos)
      continue;
    const long pid = std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
    const bool gone = pid == ::getpid() || pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    // Best effort: a temporary that cannot be removed does not keep the save from working.
    if (gone) ::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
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

bool ReadWholeFile(const std::string& FileName, std::vector<std::uint8_t>& Data, std::string& Error,
                   std::size_t MaxSize) {
  Data.clear();
  // Non-blocking, so that opening a FIFO without a writer returns at once.
  TFd f{::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (f.Fd < 0) {
    Error = ErrorText("cannot open", FileName, errno);
    return false;
  }
  struct stat st {};
  if (::fstat(f.Fd, &st) != 0) {
    Error = ErrorText("cannot read", FileName, errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    Error = "not a regular file: " + FileName;
    return false;
  }
  const auto tooLarge = [&] {
    Error = FileName + " is larger than " + std::to_string(MaxSize) + " bytes";
    Data.clear();
    return false;
  };
  if (static_cast<std::uint64_t>(st.st_size) > MaxSize) return tooLarge();
  Data.reserve(static_cast<std::size_t>(st.st_size));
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
    // The file may grow while it is read.
    if (Data.size() + static_cast<std::size_t>(n) > MaxSize) return tooLarge();
    Data.insert(Data.end(), buf, buf + n);
  }
}

bool WriteFileAtomic(const std::string& FileName, const std::vector<std::uint8_t>& Data, std::string& Error,
                     TLinkWrite Links) {
  const bool followLink = Links == TLinkWrite::lwReplaceTarget;
  const std::string target = followLink ? ResolveTarget(FileName) : FileName;
  // A link being replaced lends the new file no mode: it gets the default one.
  struct stat old {};
  const bool hadFile = (followLink ? ::stat(target.c_str(), &old) : ::lstat(target.c_str(), &old)) == 0 &&
                       S_ISREG(old.st_mode);

  RemoveStaleTemporaries(target);
  static unsigned counter = 0;
  std::string temp;
  TFd f;
  for (int attempt = 0; attempt < 100 && f.Fd < 0; ++attempt) {
    temp = TempName(target, ++counter);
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
