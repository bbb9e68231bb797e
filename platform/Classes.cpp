/*
 * Implements the stream helpers that need nothing but Read, Write and Seek, and a stream over a
 * growable byte vector. In the memory stream FPos is shared by reading and writing and may lie
 * beyond the end of the data.
 */
#include "platform/Classes.h"

#include <algorithm>
#include <cstring>

std::int64_t TStream::Size() {
  // Size is found by moving the real position to the end, so it is saved first and put back
  // afterwards.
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
    // A Count of 10000 is copied as 8192 and then 1808 bytes; with 0 the loop runs until Read
    // returns nothing.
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
  // Also keeps the unsigned subtraction below from wrapping when FPos is past the end.
  if (FPos >= FData.size()) return 0;
  const std::size_t n = std::min(Count, FData.size() - FPos);
  std::memcpy(Buffer, FData.data() + FPos, n);
  FPos += n;
  return n;
}

std::size_t TMemoryStream::Write(const void* Buffer, std::size_t Count) {
  // Writing past the end fills the gap with zeros: 4 bytes of data, position 6 and 2 bytes written
  // give size 8.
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
