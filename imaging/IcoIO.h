// Reader and writer of icon files (ICO) between a stream and a TKxIcon.
#pragma once

#include <cstdint>

#include "imaging/MultiImageIO.h"

class TIcoIO : public TMultiImageIO {
public:
  // Entries wider or higher than this are never read nor written.
  static constexpr int MaxSide = 1024;
  // Only this many directory entries are read.
  static constexpr int MaxEntries = 100;

  explicit TIcoIO(bool Verbose = false) : TMultiImageIO(Verbose) {}

  // Whether the last 32-bit bitmap entry read had no alpha (all zero), so its mask decided.
  bool ForceMaskFor32bit() const { return FForceMaskFor32bit; }

  // True when at least one entry is at most MaxSide x MaxSide.
  bool CanSave(const TKxMultiImage& Img) const override;
  // Writes Img at the stream's position: duplicates of size and depth are removed from
  // Img first; entries of at least 256 x 256 with Compress set go in as PNG. False only
  // when the stream takes fewer bytes than written.
  bool SaveToStream(TKxMultiImage& Img, TStream& Stream) override;
  // Adds the file's entries to Img; True when at least one was read. Bad entries
  // (too large, unknown depth, truncated, undecodable) are skipped.
  bool LoadFromStream(TStream& Stream, TKxMultiImage& Img) override;
  // Reads one entry (bitmap or PNG) at the stream's position, using at most Limit bytes
  // (the rest of the stream when Limit is negative).
  bool LoadImageFromStream(TKxMultiImage& Img, int BitCount, TStream& Stream, std::int64_t Limit = -1);

private:
  // Each appends the entry to Img and returns it, or returns null and reads no further
  // than Avail bytes.
  Icon::TKxImage* LoadBitmapEntry(TKxMultiImage& Img, const std::uint8_t* Header, TStream& Stream,
                                  std::int64_t Avail);
  Icon::TKxImage* LoadPngEntry(TKxMultiImage& Img, int BitCount, TStream& Stream, std::int64_t Avail);

  bool FForceMaskFor32bit = false;
  // Pixels a single LoadFromStream may still allocate (keeps a small file of many
  // huge, well-compressed entries from taking unbounded memory).
  std::int64_t FPixelBudget = -1;  // -1: no LoadFromStream running
};
