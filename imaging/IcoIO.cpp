/*
 * Writes and reads icon files: a six-byte header, a directory of 16 bytes per entry, then each
 * entry's data as a headerless bitmap or a PNG. Saving drops duplicate formats, encodes the
 * entries in memory, and derives the directory from their sizes. Loading follows the directory,
 * checks each entry against the stream and a pixel budget, and passes it to the bitmap or PNG
 * reader according to its first bytes. The budget lives in a member shared by the entries of one
 * load, with a negative value between loads.
 */
#include "imaging/IcoIO.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "imaging/BitmapUtils.h"
#include "imaging/KxIcon.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

constexpr int BitmapHeaderSize = 40;
// A PNG entry larger than this is not read (an uncompressed 1024 x 1024 RGBA PNG with
// 16 bits per channel stays well below it).
constexpr std::int64_t MaxPngEntryBytes = 32 << 20;
// Pixels one LoadFromStream may allocate over all its entries.
constexpr std::int64_t PixelBudget = std::int64_t(16) * TIcoIO::MaxSide * TIcoIO::MaxSide;

// The format is little-endian, so bytes are put out one by one, low byte first, whatever the
// machine's own order.
void PutU16(TBytes& Out, unsigned V) {
  Out.push_back(std::uint8_t(V));
  Out.push_back(std::uint8_t(V >> 8));
}
void PutU32(TBytes& Out, std::uint32_t V) {
  PutU16(Out, V & 0xFFFF);
  PutU16(Out, V >> 16);
}
unsigned GetU16(const std::uint8_t* P) { return unsigned(P[0]) | unsigned(P[1]) << 8; }
std::uint32_t GetU32(const std::uint8_t* P) { return GetU16(P) | std::uint32_t(GetU16(P + 2)) << 16; }

// Bytes of one row of Width pixels at Bits per pixel, padded to 4.
std::uint32_t PaddedRow(int Width, int Bits) { return ((std::uint32_t(Width) * Bits + 31) / 32) * 4; }

// A result of 0 means the depth stores colours directly and has no table.
int TableEntries(int BitCount) { return BitCount == 1 ? 2 : BitCount == 4 ? 16 : BitCount == 8 ? 256 : 0; }

bool IsIcoDepth(int Depth) { return Depth == 1 || Depth == 4 || Depth == 8 || Depth == 24 || Depth == 32; }

// An empty picture has no ICO form (a width byte of 0 means 256), nor has a depth the
// writer does not know.
bool Writable(const Icon::TKxImage& E) {
  return E.Width() > 0 && E.Height() > 0 && E.Width() <= TIcoIO::MaxSide && E.Height() <= TIcoIO::MaxSide &&
         IsIcoDepth(E.DataType());
}

// Colour rows, mask and the parts of the header that depend on them.
struct TEntryLayout {
  // For 48 x 48 pixels at 8 bits, colour rows take 48 bytes, 2304 in all; mask rows need 6 bytes,
  // padded to 8, which makes 384.
  std::uint32_t ColorRow, MaskRow, ColorSize, MaskSize;
  TEntryLayout(int Width, int Height, int BitCount)
      : ColorRow(PaddedRow(Width, BitCount)), MaskRow(PaddedRow(Width, 1)), ColorSize(ColorRow * Height),
        MaskSize(MaskRow * Height) {}
};

// Appends header, colour table, colour rows and mask to Out. The picture must have passed
// Writable, as sizes and depth are not checked again here.
void WriteBitmapEntry(const Icon::TKxImage& E, TBytes& Out) {
  const int W = E.Width(), H = E.Height(), Depth = E.DataType();
  const TEntryLayout L(W, H, Depth);
  const int Colors = TableEntries(Depth);
  const std::size_t Start = Out.size();
  Out.reserve(Start + BitmapHeaderSize + Colors * 4 + L.ColorSize + L.MaskSize);
  PutU32(Out, BitmapHeaderSize);
  PutU32(Out, std::uint32_t(W));
  // The height field counts colour rows and mask rows together, hence twice the picture height;
  // the loader halves it.
  PutU32(Out, std::uint32_t(H) * 2);
  PutU16(Out, 1);
  PutU16(Out, unsigned(Depth));
  PutU32(Out, 0);
  PutU32(Out, L.ColorSize + L.MaskSize);
  PutU32(Out, 0);
  PutU32(Out, 0);
  PutU32(Out, std::uint32_t(Colors));
  PutU32(Out, 0);

  const TKxPalette& Pal = E.Palette();
  for (int i = 0; i < Colors; ++i) {
    // The table is written at full length, and entries the palette lacks become black.
    const TARGB C = i < Pal.Count() ? Pal[i] : 0;
    Out.push_back(std::uint8_t(C));
    Out.push_back(std::uint8_t(C >> 8));
    Out.push_back(std::uint8_t(C >> 16));
    Out.push_back(0);
  }

  const TArgbBitmap& Bmp = E.Bitmap();
  const std::size_t RowsAt = Out.size();
  // Zero filling matters: the packed pixels and mask bits below are ORed in, and row padding stays
  // 0. Rows is taken only after this resize, which may move the buffer.
  Out.resize(RowsAt + L.ColorSize + L.MaskSize, 0);
  std::uint8_t* Rows = Out.data() + RowsAt;
  if (Colors) {
    std::unordered_map<TARGB, int> Index;
    // Transparent pixels are stored as black, since classic icon drawing XORs the colour onto the
    // masked background and black leaves it unchanged. Without black in the palette, entry 0 is
    // used.
    const int Black = std::max(0, Pal.GetPaletteIndex(0xFF000000));
    auto IndexOf = [&](TRGBQuad Q) {
      if (Q.rgbReserved == 0)
        return Black;
      const TARGB C = ARGBFromQuad(Q) | 0xFF000000;
      // The map remembers the entry for each colour, so the palette is searched once per distinct
      // colour and not once per pixel.
      auto [It, New] = Index.try_emplace(C, 0);
      if (New) {
        // Every opaque colour should be in the palette; a stray one takes the closest entry.
        int I = Pal.GetPaletteIndex(C);
        It->second = I >= 0 ? I : std::max(0, Pal.GetPaletteIndex(Pal.GetClosestColor(C)));
      }
      return It->second;
    };
    for (int Y = 0; Y < H; ++Y) {
      // Rows are stored bottom up, so file row 0 is the last scanline.
      const TRGBQuad* Src = Bmp.Scanline(H - 1 - Y);
      std::uint8_t* Row = Rows + std::size_t(Y) * L.ColorRow;
      for (int X = 0; X < W; ++X) {
        // The leftmost pixel takes the highest bits: at 4 bits pixel 0 fills the upper half of
        // byte 0, and at 1 bit pixel 10 is bit 5 of byte 1.
        const int I = IndexOf(Src[X]);
        if (Depth == 8)
          Row[X] = std::uint8_t(I);
        else if (Depth == 4)
          Row[X / 2] |= std::uint8_t((I & 15) << (X % 2 ? 0 : 4));
        else
          Row[X / 8] |= std::uint8_t((I & 1) << (7 - X % 8));
      }
    }
  } else {
    for (int Y = 0; Y < H; ++Y) {
      const TRGBQuad* Src = Bmp.Scanline(H - 1 - Y);
      std::uint8_t* Row = Rows + std::size_t(Y) * L.ColorRow;
      if (Depth == 32) {
        // A plain byte copy works only while TRGBQuad lies in memory as blue, green, red, alpha,
        // the order of the file.
        std::copy_n(reinterpret_cast<const std::uint8_t*>(Src), std::size_t(W) * 4, Row);
      } else {
        // Transparent pixels are skipped and stay black from the zero fill.
        for (int X = 0; X < W; ++X, Row += 3)
          if (Src[X].rgbReserved) {
            Row[0] = Src[X].rgbBlue;
            Row[1] = Src[X].rgbGreen;
            Row[2] = Src[X].rgbRed;
          }
      }
    }
  }
  // A set mask bit means transparent. Only alpha 0 sets it; partly transparent pixels of a 32-bit
  // picture count as opaque here.
  std::uint8_t* Mask = Rows + L.ColorSize;
  for (int Y = 0; Y < H; ++Y) {
    const TRGBQuad* Src = Bmp.Scanline(H - 1 - Y);
    std::uint8_t* Row = Mask + std::size_t(Y) * L.MaskRow;
    for (int X = 0; X < W; ++X)
      if (Src[X].rgbReserved == 0)
        Row[X / 8] |= std::uint8_t(0x80 >> (X % 8));
  }
}

bool WritePngEntry(const Icon::TKxImage& E, TBytes& Out) {
  TPngImage Png;
  BitmapToPng(E.Bitmap(), Png);
  return EncodePng(Png, Out);
}

}  // namespace

// One writable picture is enough, because saving leaves the others out.
bool TIcoIO::CanSave(const TKxMultiImage& Img) const {
  for (int i = 0; i < Img.ImageCount(); ++i)
    if (Writable(*Img.Images(i)))
      return true;
  return false;
}

bool TIcoIO::SaveToStream(TKxMultiImage& Img, TStream& Stream) {
  // Of several pictures with equal width, height and depth the first one stays. This changes Img
  // itself, not just the file. The index stands still after a deletion because the next picture
  // moves into the gap.
  for (int i = 1; i < Img.ImageCount();) {
    const Icon::TKxImage* E = Img.Images(i);
    bool Duplicate = false;
    for (int j = 0; j < i && !Duplicate; ++j) {
      const Icon::TKxImage* F = Img.Images(j);
      Duplicate = F->Width() == E->Width() && F->Height() == E->Height() && F->DataType() == E->DataType();
    }
    if (Duplicate)
      Img.DeleteImage(i);
    else
      ++i;
  }
  auto* IconDoc = dynamic_cast<TKxIcon*>(&Img);
  // Sorting has to come before the pointers are collected, as their order becomes the order in the
  // file.
  if (IconDoc)
    IconDoc->SortImagesForSaving();

  std::vector<Icon::TKxImage*> Entries;
  for (int i = 0; i < Img.ImageCount(); ++i)
    if (Writable(*Img.Images(i)))
      Entries.push_back(Img.Images(i));

  // The data of every entry first: the directory needs the sizes.
  std::vector<TBytes> Data(Entries.size());
  std::vector<bool> IsPng(Entries.size());
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    Icon::TKxImage& E = *Entries[i];
    auto* Ico = dynamic_cast<Icon::TKxImageIcon*>(&E);
    // PNG is used only in an icon document, for an entry marked for compression with both sides at
    // least 256.
    bool Png = IconDoc && Ico && Ico->Compress() && E.Width() >= 256 && E.Height() >= 256;
    // If encoding fails, partial output is thrown away and the entry is written as a bitmap
    // instead.
    if (Png && !WritePngEntry(E, Data[i])) {
      Data[i].clear();
      Png = false;
    }
    if (Ico)
      Ico->SetCompress(Png);
    IsPng[i] = Png;
    if (!Png)
      WriteBitmapEntry(E, Data[i]);
  }

  TBytes Head;
  Head.reserve(6 + 16 * Entries.size());
  PutU16(Head, 0);
  PutU16(Head, 1);
  PutU16(Head, unsigned(Entries.size()));
  // Data starts right after the directory: with two entries the first lies at 6 + 32 = 38, and if
  // it has 1000 bytes, the second lies at 1038.
  std::uint32_t Offset = std::uint32_t(6 + 16 * Entries.size());
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    const Icon::TKxImage& E = *Entries[i];
    const int Depth = E.DataType();
    // The field has one byte, and 0 stands for 256. A bitmap side of 256 becomes 0 through the
    // cast; PNG entries, 256 or larger, get 0 outright.
    Head.push_back(IsPng[i] ? 0 : std::uint8_t(E.Width()));
    Head.push_back(IsPng[i] ? 0 : std::uint8_t(E.Height()));
    // A count of 256 does not fit the byte, so 8-bit entries store 0, like those without a table.
    Head.push_back(Depth == 1 ? 2 : Depth == 4 ? 16 : 0);
    Head.push_back(0);
    PutU16(Head, 1);
    PutU16(Head, unsigned(Depth));
    PutU32(Head, std::uint32_t(Data[i].size()));
    PutU32(Head, Offset);
    Offset += std::uint32_t(Data[i].size());
  }
  bool Ok = Stream.Write(Head.data(), Head.size()) == Head.size();
  // The first short write ends the output, and the result is False.
  for (std::size_t i = 0; i < Data.size() && Ok; ++i)
    Ok = Stream.Write(Data[i].data(), Data[i].size()) == Data[i].size();

  // The viewing order is restored even when writing failed.
  if (IconDoc)
    IconDoc->SortImagesForViewing();
  return Ok;
}

bool TIcoIO::LoadFromStream(TStream& Stream, TKxMultiImage& Img) {
  // Directory offsets count from here, so an icon embedded in a larger stream can be read as well.
  const std::int64_t P = Stream.Position();
  const std::int64_t End = Stream.Size();
  std::uint8_t Header[6];
  if (!Stream.ReadExact(Header, sizeof Header))
    return false;
  // Read as a signed number, so counts above 32767 turn negative and are refused below.
  const int Count = std::int16_t(GetU16(Header + 4));
  const unsigned Type = GetU16(Header + 2);
  // Type 1 is an icon and type 2 a cursor; the reserved first word must be 0.
  if (GetU16(Header) != 0 || (Type != 1 && Type != 2) || Count <= 0)
    return false;
  // Dir has a fixed size, so further entries are ignored instead of overrunning it.
  const int N = std::min(Count, MaxEntries);
  std::uint8_t Dir[MaxEntries * 16];
  // A directory cut short by the end of the stream keeps its complete entries.
  const int Complete = int(Stream.Read(Dir, std::size_t(N) * 16) / 16);

  // Set once for the whole directory, so many entries pointing at the same data cannot each claim
  // the full amount.
  FPixelBudget = PixelBudget;
  int Loaded = 0;
  for (int i = 0; i < Complete; ++i) {
    const std::uint8_t* D = Dir + i * 16;
    const std::int64_t Size = GetU32(D + 8);
    const std::int64_t At = P + std::int64_t(GetU32(D + 12));
    // The entry's data must lie wholly inside the stream.
    if (At >= End || Size > End - At)
      continue;
    if (Stream.Seek(At, TSeekOrigin::soBeginning) != At)
      continue;
    // D[6] is the low byte of the directory's bit count and matters only for PNG entries. An entry
    // that fails is skipped, and the load succeeds if at least one other works.
    if (LoadImageFromStream(Img, D[6], Stream, Size))
      ++Loaded;
  }
  FPixelBudget = -1;
  if (Loaded == 0)
    return false;
  if (auto* IconDoc = dynamic_cast<TKxIcon*>(&Img))
    IconDoc->SortImagesForViewing();
  Img.Select(0);
  return true;
}

// Reads one entry at the current position. A negative Limit means up to the end of the stream;
// otherwise the smaller of the two bounds applies.
bool TIcoIO::LoadImageFromStream(TKxMultiImage& Img, int BitCount, TStream& Stream, std::int64_t Limit) {
  const std::int64_t Start = Stream.Position();
  std::int64_t Avail = std::max<std::int64_t>(0, Stream.Size() - Start);
  if (Limit >= 0)
    Avail = std::min(Avail, Limit);
  // A call of its own, outside LoadFromStream, has a budget of its own.
  const bool OwnBudget = FPixelBudget < 0;
  if (OwnBudget)
    FPixelBudget = PixelBudget;
  std::uint8_t Header[BitmapHeaderSize];
  // A bitmap is recognised by header size 40, one plane and no compression. Anything else is tried
  // as PNG.
  const bool IsBitmap = Avail >= BitmapHeaderSize && Stream.ReadExact(Header, sizeof Header) &&
                        GetU32(Header) == BitmapHeaderSize && GetU16(Header + 12) == 1 && GetU32(Header + 16) == 0;
  Icon::TKxImage* Entry = nullptr;
  if (IsBitmap) {
    Entry = LoadBitmapEntry(Img, Header, Stream, Avail - BitmapHeaderSize);
  } else {
    // The test may have consumed header bytes, and the PNG reader needs them from the start.
    Stream.Seek(Start, TSeekOrigin::soBeginning);
    Entry = LoadPngEntry(Img, BitCount, Stream, Avail);
  }
  // Reset before the failure exit, so a failed call does not leave its budget behind for the next
  // one.
  if (OwnBudget)
    FPixelBudget = -1;
  if (!Entry)
    return false;
  auto* Ico = dynamic_cast<Icon::TKxImageIcon*>(Entry);
  // Remembers how the entry was stored, so that saving can choose the same form again.
  if (Ico && dynamic_cast<TKxIcon*>(&Img))
    Ico->SetCompress(!IsBitmap);
  return true;
}

Icon::TKxImage* TIcoIO::LoadBitmapEntry(TKxMultiImage& Img, const std::uint8_t* Header, TStream& Stream,
                                         std::int64_t Avail) {
  const std::int32_t W = std::int32_t(GetU32(Header + 4));
  const std::int32_t DoubleH = std::int32_t(GetU32(Header + 8));
  const int Bits = int(GetU16(Header + 14));
  const std::uint32_t ColorsUsed = GetU32(Header + 32);
  if (W <= 0 || DoubleH <= 0)
    return nullptr;
  // Half of the stored height belongs to the mask. A height of 1 gives 0 and is refused.
  const int H = DoubleH / 2;
  if (H == 0 || H > MaxSide || W > MaxSide)
    return nullptr;
  int Depth;
  switch (Bits) {
    case 1: case 4: case 8: case 24: case 32: Depth = Bits; break;
    // 16-bit colour is widened to 24 bits, as the writer has no 16-bit form.
    case 16: Depth = 24; break;
    default: return nullptr;
  }
  // Compared before anything is allocated for the pixels, in 64 bits so the product cannot
  // overflow.
  if (std::int64_t(W) * H > FPixelBudget)
    return nullptr;
  // A short colour table is announced by "colours used"; otherwise it is full.
  int TableSize = TableEntries(Bits);
  if (TableSize && ColorsUsed > 0 && ColorsUsed < std::uint32_t(TableSize))
    TableSize = int(ColorsUsed);
  // Laid out with the file's Bits, not Depth: for a 16-bit entry the rows still hold two bytes per
  // pixel.
  const TEntryLayout L(W, H, Bits);
  const std::int64_t Needed = std::int64_t(TableSize) * 4 + L.ColorSize + L.MaskSize;
  if (Needed > Avail)
    return nullptr;
  TBytes Data(static_cast<std::size_t>(Needed));
  if (!Stream.ReadExact(Data.data(), Data.size()))
    return nullptr;
  // The picture is added only once all its data has been read, so a truncated entry leaves no
  // empty picture in Img.
  const int Index = Img.AddNewImage(W, H, Depth);
  if (Index < 0)
    return nullptr;
  // Charged only for pictures really added; rejected entries cost nothing.
  FPixelBudget -= std::int64_t(W) * H;
  Icon::TKxImage& E = *Img.Images(Index);
  TArgbBitmap& Bmp = E.Bitmap();
  TKxPalette& Pal = E.Palette();
  for (int i = 0; i < Pal.Count(); ++i) {
    const std::uint8_t* T = Data.data() + i * 4;
    // With a short table the remaining entries become opaque black, so a pixel index beyond the
    // table still finds a colour.
    Pal[i] = i < TableSize ? MakeARGB(255, T[2], T[1], T[0]) : 0xFF000000;
  }
  const std::uint8_t* Rows = Data.data() + TableSize * 4;
  bool AnyAlpha = false;
  for (int Y = 0; Y < H; ++Y) {
    const std::uint8_t* Row = Rows + std::size_t(Y) * L.ColorRow;
    TRGBQuad* Dst = Bmp.Scanline(H - 1 - Y);
    for (int X = 0; X < W; ++X) {
      TARGB C;
      switch (Bits) {
        case 1: C = Pal[(Row[X / 8] >> (7 - X % 8)) & 1]; break;
        case 4: C = Pal[(Row[X / 2] >> (X % 2 ? 0 : 4)) & 15]; break;
        case 8: C = Pal[Row[X]]; break;
        case 16: {
          // Five bits per channel, red highest: 0x7C00 has red 31, which scales to 255, with green
          // and blue 0. A channel value of 16 becomes 131.
          const unsigned V = GetU16(Row + X * 2);
          C = MakeARGB(255, std::uint8_t(((V >> 10) & 31) * 255 / 31), std::uint8_t(((V >> 5) & 31) * 255 / 31),
                       std::uint8_t((V & 31) * 255 / 31));
          break;
        }
        case 24: C = MakeARGB(255, Row[X * 3 + 2], Row[X * 3 + 1], Row[X * 3]); break;
        default:
          C = MakeARGB(Row[X * 4 + 3], Row[X * 4 + 2], Row[X * 4 + 1], Row[X * 4]);
          AnyAlpha = AnyAlpha || Row[X * 4 + 3];
          break;
      }
      Dst[X] = QuadFromARGB(C);
    }
  }
  if (Bits == 32) {
    // If every alpha byte is 0, the file carries no alpha and would look empty. The picture is
    // then made opaque and its transparency taken from the mask.
    FForceMaskFor32bit = !AnyAlpha;
    if (FForceMaskFor32bit)
      for (std::size_t i = 0; i < Bmp.PixelCount(); ++i)
        Bmp.Bits()[i].rgbReserved = 255;
  }
  // The flag may date from an earlier 32-bit entry, but at lower depths the first test already
  // decides. A 32-bit picture with real alpha ignores its mask. This must follow the step that
  // makes pixels opaque, which would otherwise undo the mask.
  if (Depth != 32 || FForceMaskFor32bit) {
    const std::uint8_t* Mask = Rows + L.ColorSize;
    for (int Y = 0; Y < H; ++Y) {
      const std::uint8_t* Row = Mask + std::size_t(Y) * L.MaskRow;
      TRGBQuad* Dst = Bmp.Scanline(H - 1 - Y);
      for (int X = 0; X < W; ++X)
        if (Row[X / 8] & (0x80 >> (X % 8)))
          Dst[X] = TRGBQuad{};
    }
  }
  return &E;
}

Icon::TKxImage* TIcoIO::LoadPngEntry(TKxMultiImage& Img, int BitCount, TStream& Stream, std::int64_t Avail) {
  // Shorter data could not even hold the eight-byte PNG signature. The upper bound applies before
  // the buffer is allocated.
  if (Avail < 8 || Avail > MaxPngEntryBytes)
    return nullptr;
  TBytes Data(static_cast<std::size_t>(Avail));
  if (!Stream.ReadExact(Data.data(), Data.size()))
    return nullptr;
  TPngImage Png;
  if (!DecodePng(Data.data(), Data.size(), MaxSide, Png))
    return nullptr;
  // The depth from the directory wins if it is valid. Otherwise it follows from the PNG: 8-bit RGB
  // gives 24, 8-bit with alpha gives 32, and a 4-bit PNG stays 4. A depth of 16 bits per channel
  // has no match and is refused.
  int Depth = BitCount;
  if (!IsIcoDepth(Depth)) {
    Depth = Png.BitDepth;
    if (Png.BitDepth == 8 && Png.ColorType == pctRGB)
      Depth = 24;
    else if (Png.BitDepth == 8 && (Png.ColorType == pctGreyAlpha || Png.ColorType == pctRGBA))
      Depth = 32;
    if (!IsIcoDepth(Depth))
      return nullptr;
  }
  // The size comes from the decoded PNG itself, since the directory's width and height are not
  // consulted.
  if (std::int64_t(Png.Width) * Png.Height > FPixelBudget)
    return nullptr;
  const int Index = Img.AddNewImage(Png.Width, Png.Height, Depth);
  if (Index < 0)
    return nullptr;
  FPixelBudget -= std::int64_t(Png.Width) * Png.Height;
  Icon::TKxImage& E = *Img.Images(Index);
  PngToBitmap(Png, E.Bitmap());
  // At palette depths the picture starts with a default palette, so one is taken from its own
  // pixels.
  if (E.HasPalette())
    E.Palette().GetPaletteFromImage(E.Bitmap());
  return &E;
}
