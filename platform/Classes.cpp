#include "platform/Classes.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

std::int64_t TStream::Size() {
  const std::int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  const std::int64_t end = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return end;
}

std::int64_t TStream::CopyFrom(TStream& Source, std::int64_t Count) {
  std::uint8_t buf[8192];
  std::int64_t copied = 0;
  for (;;) {
    std::size_t want = sizeof buf;
    if (Count > 0) {
      if (copied >= Count) break;
      want = static_cast<std::size_t>(std::min<std::int64_t>(Count - copied, want));
    }
    const std::size_t got = Source.Read(buf, want);
    if (got == 0) break;
    if (Write(buf, got) != got) break;
    copied += static_cast<std::int64_t>(got);
  }
  return copied;
}

std::size_t TMemoryStream::Read(void* Buffer, std::size_t Count) {
  if (FPos >= FData.size()) return 0;
  const std::size_t n = std::min(Count, FData.size() - FPos);
  std::memcpy(Buffer, FData.data() + FPos, n);
  FPos += n;
  return n;
}

std::size_t TMemoryStream::Write(const void* Buffer, std::size_t Count) {
  if (FPos + Count > FData.size()) FData.resize(FPos + Count);
  if (Count) std::memcpy(FData.data() + FPos, Buffer, Count);
  FPos += Count;
  return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  std::int64_t base = 0;
  if (Origin == TSeekOrigin::soCurrent) base = static_cast<std::int64_t>(FPos);
  if (Origin == TSeekOrigin::soEnd) base = static_cast<std::int64_t>(FData.size());
  const std::int64_t p = base + Offset;
  FPos = p < 0 ? 0 : static_cast<std::size_t>(p);
  return static_cast<std::int64_t>(FPos);
}

void TMemoryStream::SetSize(std::size_t NewSize) {
  FData.resize(NewSize);
  if (FPos > NewSize) FPos = NewSize;
}

TFileStream::TFileStream(const std::string& FileName, TFileMode Mode) {
  FFd = Mode == TFileMode::fmCreate ? ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                                    : ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
}

TFileStream::~TFileStream() {
  if (FFd >= 0) ::close(FFd);
}

std::size_t TFileStream::Read(void* Buffer, std::size_t Count) {
  std::size_t done = 0;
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
  return r < 0 ? 0 : r;
}
