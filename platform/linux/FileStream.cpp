// TFileStream over a POSIX file descriptor.
#include <fcntl.h>
#include <unistd.h>

#include "platform/Classes.h"

// A failed open is not reported here: FFd stays negative, and Read, Write and Seek then return 0.
TFileStream::TFileStream(const std::string& FileName, TFileMode Mode) {
  FFd = Mode == TFileMode::fmCreate ? ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                                    : ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
}

TFileStream::~TFileStream() {
  if (FFd >= 0) ::close(FFd);
}

std::size_t TFileStream::Read(void* Buffer, std::size_t Count) {
  std::size_t done = 0;
  // One read may deliver less than asked: with 100 bytes wanted and 60 delivered, the next pass
  // asks for 40 at offset 60. End of file or an error ends the loop with the shorter count.
  while (FFd >= 0 && done < Count) {
    const ssize_t n = ::read(FFd, static_cast<char*>(Buffer) + done, Count - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t TFileStream::Write(const void* Buffer, std::size_t Count) {
  std::size_t done = 0;
  while (FFd >= 0 && done < Count) {
    const ssize_t n = ::write(FFd, static_cast<const char*>(Buffer) + done, Count - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  if (FFd < 0) return 0;
  const int whence = Origin == TSeekOrigin::soBeginning ? SEEK_SET : Origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
  const off_t r = ::lseek(FFd, Offset, whence);
  // The result is the new offset from the file's start; a failed seek also gives 0.
  return r < 0 ? 0 : r;
}
