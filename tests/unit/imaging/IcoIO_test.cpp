/*
 * Checks the icon writer field by field and the reader on files built here by hand, some of them
 * damaged or cut short. A file is a 6-byte header, one 16-byte directory entry per picture, then
 * the picture data, with all numbers stored low byte first. Save and Load pass these bytes through
 * a TMemoryStream, so most tests need no disk. U16 and U32 read fields back; PutU16 and PutU32
 * append them, and SetU32 patches sizes and offsets once they are known.
 */
#include "imaging/IcoIO.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "imaging/BitmapUtils.h"
#include "imaging/KxIcon.h"

namespace {

// There is no bounds check here, so the caller has to make sure that At + 1 lies inside B.
unsigned U16(const std::vector<std::uint8_t>& B, std::size_t At) { return B[At] | B[At + 1] << 8; }
std::uint32_t U32(const std::vector<std::uint8_t>& B, std::size_t At) { return U16(B, At) | U16(B, At + 2) << 16; }

// A picture whose pixels all differ, with transparent, partial and opaque alpha.
void Paint(TArgbBitmap& Bmp) {
  // At 0, 0 alpha is 0; at 1, 0 the test gives 37 % 3 = 1 and alpha 40 + 7 = 47. The modulus 216
  // keeps visible alphas between 40 and 255. Transparent pixels keep their colour, which the
  // writer has to store unchanged.
  for (int Y = 0; Y < Bmp.Height(); ++Y)
    for (int X = 0; X < Bmp.Width(); ++X)
      Bmp.SetPixel(X, Y, MakeARGB(std::uint8_t((X * 37 + Y * 11) % 3 == 0 ? 0 : 40 + (X * 7 + Y) % 216),
                                  std::uint8_t(X * 9), std::uint8_t(Y * 13), std::uint8_t(X ^ Y)));
}

// Takes the icon non-const because saving changes it: duplicates are dropped and compress flags
// are set to what was written.
std::vector<std::uint8_t> Save(TKxIcon& Ico) {
  TMemoryStream S;
  EXPECT_TRUE(TIcoIO(false).SaveToStream(Ico, S));
  return S.Bytes();
}

}  // namespace

TEST(IcoWriter, TrayIcon16x16x32HasTheExactLayout) {
  TKxIcon Ico;
  ASSERT_EQ(Ico.InsertNewImage(16, 16, 32), 0);
  TArgbBitmap& Bmp = Ico.Images(0)->Bitmap();
  Paint(Bmp);
  const auto B = Save(Ico);
  // 6 header + 16 directory + 40 bitmap header + 1024 colour + 64 mask bytes. Fatal, since the
  // reads below rely on this length.
  ASSERT_EQ(B.size(), 1150u);
  // Header and directory entry.
  EXPECT_EQ(U16(B, 0), 0u);
  EXPECT_EQ(U16(B, 2), 1u);
  EXPECT_EQ(U16(B, 4), 1u);
  EXPECT_EQ(B[6], 16);
  EXPECT_EQ(B[7], 16);
  EXPECT_EQ(B[8], 0);
  EXPECT_EQ(B[9], 0);
  EXPECT_EQ(U16(B, 10), 1u);
  EXPECT_EQ(U16(B, 12), 32u);
  // The data size, 40 + 1024 + 64; the offset after it, 22, is the end of the single directory
  // entry.
  EXPECT_EQ(U32(B, 14), 1128u);
  EXPECT_EQ(U32(B, 18), 22u);
  // Bitmap header: 40, 16, 32, 1, 32, 0, 1088, 0, 0, 0, 0.
  const std::uint32_t Expected[] = {40, 16, 32, 1088, 0, 0, 0, 0};
  EXPECT_EQ(U32(B, 22), Expected[0]);
  EXPECT_EQ(U32(B, 26), Expected[1]);
  EXPECT_EQ(U32(B, 30), Expected[2]);
  EXPECT_EQ(U16(B, 34), 1u);
  EXPECT_EQ(U16(B, 36), 32u);
  EXPECT_EQ(U32(B, 38), 0u);
  // Entry 3 lies at 42, 20 bytes into the bitmap header; entry 7 ends at 62, where the pixels
  // start.
  for (int i = 3; i < 8; ++i)
    EXPECT_EQ(U32(B, 42 + 4 * (i - 3)), Expected[i]) << i;
  // Colour rows bottom-up, straight alpha; mask bit set where alpha is 0.
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 16; ++X) {
      // Rows take 64 bytes and the bottom one comes first: pixel 2, 0 is at 62 + 15 * 64 + 8 =
      // 1030.
      const std::size_t At = 62 + std::size_t(15 - Y) * 64 + std::size_t(X) * 4;
      const TRGBQuad Q = Bmp.Scanline(Y)[X];
      ASSERT_EQ((TRGBQuad{B[At], B[At + 1], B[At + 2], B[At + 3]}), Q) << X << "," << Y;
      // A mask row needs 2 bytes for 16 pixels but is padded to 4. The leftmost pixel is the high
      // bit: X = 10 is bit 0x20 of the second byte.
      const std::size_t MaskAt = 62 + 1024 + std::size_t(15 - Y) * 4 + std::size_t(X) / 8;
      ASSERT_EQ(bool(B[MaskAt] & (0x80 >> (X % 8))), Q.rgbReserved == 0) << X << "," << Y;
    }
  for (int Y = 0; Y < 16; ++Y)
    EXPECT_EQ(B[62 + 1024 + Y * 4 + 2] | B[62 + 1024 + Y * 4 + 3], 0) << "mask padding";
}

namespace {

void PutU16(std::vector<std::uint8_t>& B, unsigned V) {
  B.push_back(std::uint8_t(V));
  B.push_back(std::uint8_t(V >> 8));
}
void PutU32(std::vector<std::uint8_t>& B, std::uint32_t V) {
  PutU16(B, V & 0xFFFF);
  PutU16(B, V >> 16);
}
void SetU32(std::vector<std::uint8_t>& B, std::size_t At, std::uint32_t V) {
  // Overwrites in place and never grows B, so offsets already noted stay valid.
  for (int i = 0; i < 4; ++i) B[At + std::size_t(i)] = std::uint8_t(V >> (8 * i));
}

// A file with Count directory entries, each a 32-bit bitmap 2 pixels high of width 1, 2, 3 ...
// (so that they are distinct entries), every pixel opaque 0xFF112233.
std::vector<std::uint8_t> ManyEntries(int Count, unsigned Type = 1) {
  std::vector<std::uint8_t> B;
  PutU16(B, 0);
  PutU16(B, Type);
  PutU16(B, unsigned(Count));
  // The header gets Count as it is, but at most 200 entries are really written.
  const int Dir = std::min(Count, 200);
  for (int i = 0; i < Dir; ++i) {
    // The directory says 2 x 2 for each entry although the bitmaps differ in width, so the reader
    // is held to the size in the bitmap header.
    B.insert(B.end(), {2, 2, 0, 0});
    PutU16(B, 1);
    PutU16(B, 32);
    PutU32(B, 0);  // patched below
    PutU32(B, 0);
  }
  for (int i = 0; i < Dir; ++i) {
    const std::uint32_t At = std::uint32_t(B.size());
    const int W = 1 + i;
    PutU32(B, 40);
    PutU32(B, std::uint32_t(W));
    // Twice the 2 pixel rows, as the mask rows count too.
    PutU32(B, 4);
    PutU16(B, 1);
    PutU16(B, 32);
    for (int k = 0; k < 6; ++k) PutU32(B, 0);
    for (int p = 0; p < W * 2; ++p) PutU32(B, 0xFF112233);
    // Mask rows are padded to whole 32-bit words: width 32 takes one word, width 33 two.
    for (int r = 0; r < 2 * ((W + 31) / 32); ++r) PutU32(B, 0);
    // Only now is the length known. For entry 1 the size field is at 6 + 16 + 8 = 30 and the
    // offset field at 34.
    SetU32(B, 6 + std::size_t(i) * 16 + 8, std::uint32_t(B.size()) - At);
    SetU32(B, 6 + std::size_t(i) * 16 + 12, At);
  }
  return B;
}

bool Load(const std::vector<std::uint8_t>& Bytes, TKxIcon& Ico) {
  TMemoryStream S(Bytes);
  return TIcoIO(false).LoadFromStream(S, Ico);
}

}  // namespace

TEST(IcoWriter, PngEntriesAndTheirCompressFlag) {
  TKxIcon Ico;
  Ico.InsertNewImage(256, 256, 32);
  Ico.InsertNewImage(48, 48, 32);
  // Looked up by size and depth, so the test does not depend on where the icon places a new
  // picture.
  auto* Small = Ico.Icons(Ico.GetImageIndex(48, 48, 32));
  Small->SetCompress(true);
  auto B = Save(Ico);
  // Saved largest first within a depth: the 256 entry is PNG, its size bytes 0.
  EXPECT_EQ(B[6], 0);
  EXPECT_EQ(B[7], 0);
  const std::uint32_t PngAt = U32(B, 6 + 12);
  EXPECT_EQ(std::vector<std::uint8_t>(B.begin() + PngAt, B.begin() + PngAt + 4),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
  EXPECT_EQ(B[22], 48);
  // A mask row of 48 pixels is 6 bytes, padded to 8.
  EXPECT_EQ(U32(B, 22 + 8), 40u + 48 * 48 * 4 + 48 * 8);
  // The data blocks lie back to back, with no gap after the PNG.
  EXPECT_EQ(U32(B, 22 + 12), PngAt + U32(B, 6 + 8));
  EXPECT_FALSE(Small->Compress());  // too small for PNG: the flag follows what was written
  EXPECT_TRUE(Ico.Icons(Ico.GetImageIndex(256, 256, 32))->Compress());

  // For the large entry the flag does count: cleared, it gives a plain bitmap, whose data starts
  // with the header length 40 instead of the PNG signature.
  Ico.Icons(Ico.GetImageIndex(256, 256, 32))->SetCompress(false);
  B = Save(Ico);
  EXPECT_EQ(B[6], 0);  // 256 as a bitmap is written as 0 as well
  EXPECT_EQ(U32(B, 6 + 8), 40u + 256 * 256 * 4 + 256 * 32);
  EXPECT_EQ(U32(B, U32(B, 6 + 12)), 40u);
}

TEST(IcoWriter, DuplicatesAndOversizedEntries) {
  TKxIcon Ico;
  Ico.InsertNewImage(32, 32, 32);
  Ico.Image().Add(new Icon::TKxImageIcon(32, 32, 32));  // past the rules
  Ico.Image().Add(new Icon::TKxImageIcon(2048, 2048, 32));
  Ico.Image().Add(new Icon::TKxImageIcon(8, 8, 16));  // a depth with no written form
  Ico.Image().Add(new Icon::TKxImageIcon(0, 8, 32));
  auto B = Save(Ico);
  // Of the five pictures only 32 x 32 at 32 bits is written, and only once.
  EXPECT_EQ(U16(B, 4), 1u);
  EXPECT_EQ(B.size(), 6u + 16 + 40 + 32 * 32 * 4 + 32 * 4);
  EXPECT_EQ(Ico.ImageCount(), 4);  // the duplicate is gone, the others stay
  EXPECT_TRUE(TIcoIO().CanSave(Ico));

  TKxIcon Huge;
  Huge.InsertNewImage(2048, 2048, 32);
  // With nothing that can be written, saving is refused and must not leave an empty file behind.
  EXPECT_FALSE(TIcoIO().CanSave(Huge));
  const std::string Path = ::testing::TempDir() + "/huge.ico";
  EXPECT_FALSE(Huge.SaveToFile(Path));
  EXPECT_FALSE(std::filesystem::exists(Path));
}

TEST(IcoReader, EveryDepthRoundTrips) {
  TKxIcon Ico;
  for (int Depth : {1, 4, 8, 24, 32}) {
    // The widths come out as 14, 17, 21, 37 and 45. At 24 bits a row of 37 pixels takes 111 bytes
    // and is padded to 112, and its mask needs two 32-bit words.
    const int W = 13 + Depth;  // odd widths exercise the row padding
    const int Index = Ico.InsertNewImage(W, 9, Depth);
    auto* E = Ico.Icons(Index);
    for (int Y = 0; Y < 9; ++Y)
      for (int X = 0; X < W; ++X) {
        // At 32 bits the alpha X * 9 + 1 wraps but never hits 0 in these widths: X = 28 gives 253,
        // X = 29 gives 6.
        TARGB C;
        if (E->HasPalette())
          C = E->Palette()[(X * 3 + Y) % E->Palette().Count()];
        else
          C = MakeARGB(Depth == 32 ? std::uint8_t(X * 9 + 1) : 255, std::uint8_t(X * 17), std::uint8_t(Y * 25), 3);
        // All four bytes are cleared, because that is how a masked pixel comes back at the depths
        // without alpha.
        if ((X + Y) % 5 == 0) C = 0;  // transparent
        E->Bitmap().SetPixel(X, Y, C);
      }
  }
  Ico.InsertNewImage(256, 256, 32);
  Ico.Images(Ico.GetImageIndex(256, 256, 32))->Bitmap().SetPixel(5, 7, 0x7F010203);
  const auto Bytes = Save(Ico);
  TKxIcon Back;
  ASSERT_TRUE(Load(Bytes, Back));
  ASSERT_EQ(Back.ImageCount(), Ico.ImageCount());
  for (int i = 0; i < Ico.ImageCount(); ++i) {
    const auto* A = Ico.Icons(i);
    const auto* B = Back.Icons(i);
    EXPECT_EQ(B->DataType(), A->DataType());
    EXPECT_TRUE(B->IsEqual(*A)) << A->Width() << "x" << A->DataType();
    EXPECT_EQ(B->Compress(), A->Width() == 256);
  }
  EXPECT_EQ(Back.Selected(), Back.Images(0));
}

TEST(IcoReader, AllZeroAlphaMeansTheMaskDecides) {
  std::vector<std::uint8_t> B = ManyEntries(1);
  // Pixel alpha 0 everywhere (it was FF), mask bit for the first pixel of the top row.
  const std::size_t Pixels = 22 + 40;
  // Each pixel is blue, green, red, alpha, so its alpha is the fourth byte; the picture is 1 x 2
  // and has just two pixels.
  for (int p = 0; p < 2; ++p) B[Pixels + std::size_t(p) * 4 + 3] = 0;
  B[Pixels + 8 + 4] = 0x80;  // second stored row = top row
  TKxIcon Ico;
  TMemoryStream S(B);
  // The same reader serves both loads, so the second check of ForceMaskFor32bit also shows that
  // the flag is set anew each time.
  TIcoIO IO;
  ASSERT_TRUE(IO.LoadFromStream(S, Ico));
  EXPECT_TRUE(IO.ForceMaskFor32bit());
  EXPECT_EQ(Ico.Images(0)->Bitmap().Pixel(0, 0), 0u);
  EXPECT_EQ(Ico.Images(0)->Bitmap().Pixel(0, 1), 0xFF112233u);

  // With real alpha the mask is ignored.
  std::vector<std::uint8_t> C = ManyEntries(1);
  C[Pixels + 8 + 4] = 0x80;
  TKxIcon Ico2;
  TMemoryStream S2(C);
  ASSERT_TRUE(IO.LoadFromStream(S2, Ico2));
  EXPECT_FALSE(IO.ForceMaskFor32bit());
  EXPECT_EQ(Ico2.Images(0)->Bitmap().Pixel(0, 0), 0xFF112233u);
}

TEST(IcoReader, HeaderAndCountLimits) {
  TKxIcon Ico;
  // Entries past the hundredth are dropped without failing the load.
  EXPECT_TRUE(Load(ManyEntries(150), Ico));
  EXPECT_EQ(Ico.ImageCount(), 100);
  TKxIcon Cursor;
  EXPECT_TRUE(Load(ManyEntries(3, 2), Cursor));
  EXPECT_EQ(Cursor.ImageCount(), 3);
  // No entries at all, a type that is neither icon nor cursor, and a header cut after 3 bytes; a
  // refused load leaves the icon empty.
  for (auto Bytes : {ManyEntries(0), ManyEntries(1, 3), std::vector<std::uint8_t>{0, 0, 1}}) {
    TKxIcon Bad;
    EXPECT_FALSE(Load(Bytes, Bad));
    EXPECT_EQ(Bad.ImageCount(), 0);
  }
  auto Negative = ManyEntries(1);
  // The count is signed. Taken as 65535 it would let the one good entry load, and the file would
  // be accepted.
  Negative[4] = 0xFF;
  Negative[5] = 0xFF;  // -1
  TKxIcon Bad;
  EXPECT_FALSE(Load(Negative, Bad));
}

TEST(IcoReader, BadEntriesAreSkippedAndTheOthersRead) {
  // Three entries (widths 1, 2, 3); the middle one is damaged in each way.
  struct Case {
    const char* What;
    // The lambdas capture nothing and so convert to this pointer. In them 6 + 16 is the middle
    // directory entry, with its size at 8 and its offset at 12; at that offset the bitmap header
    // has width at 4, height at 8 and bit count at 14.
    void (*Damage)(std::vector<std::uint8_t>&);
  } Cases[] = {
      {"offset beyond the end", [](auto& B) { SetU32(B, 6 + 16 + 12, std::uint32_t(B.size()) + 10); }},
      {"offset near 4 GiB", [](auto& B) { SetU32(B, 6 + 16 + 12, 0xFFFFFFF0u); }},
      {"size beyond the end", [](auto& B) { SetU32(B, 6 + 16 + 8, 0x7FFFFFFFu); }},
      {"rows that do not fit the size", [](auto& B) { SetU32(B, 6 + 16 + 8, 50); }},
      {"height beyond the data", [](auto& B) { SetU32(B, U32(B, 6 + 16 + 12) + 8, 2000); }},
      {"width beyond the limit", [](auto& B) { SetU32(B, U32(B, 6 + 16 + 12) + 4, 1025); }},
      {"negative height", [](auto& B) { SetU32(B, U32(B, 6 + 16 + 12) + 8, 0xFFFFFFFCu); }},
      {"unknown bit count", [](auto& B) { B[U32(B, 6 + 16 + 12) + 14] = 7; }},
      {"neither bitmap nor PNG", [](auto& B) { B[U32(B, 6 + 16 + 12)] = 41; }},
  };
  for (const Case& C : Cases) {
    auto B = ManyEntries(3);
    C.Damage(B);
    TKxIcon Ico;
    // One bad entry does not fail the load as long as another one can be read.
    EXPECT_TRUE(Load(B, Ico)) << C.What;
    EXPECT_EQ(Ico.ImageCount(), 2) << C.What;
    EXPECT_EQ(Ico.GetImageIndex(2, 2, 32), -1) << C.What;
  }
  // A file cut anywhere never reads past its end; what is complete still loads.
  const auto Whole = ManyEntries(3);
  for (std::size_t Len = 0; Len < Whole.size(); ++Len) {
    TKxIcon Ico;
    const bool Ok = Load(std::vector<std::uint8_t>(Whole.begin(), Whole.begin() + std::ptrdiff_t(Len)), Ico);
    EXPECT_EQ(Ok, Ico.ImageCount() > 0);
    // Any cut takes away at least the last byte of the third entry, so at most two can be
    // complete.
    EXPECT_LE(Ico.ImageCount(), 2);
  }
}

TEST(IcoReader, ShortColourTableAndSixteenBits) {
  // An 8-bit entry announcing 2 colours, then a 16-bit entry.
  std::vector<std::uint8_t> B;
  PutU16(B, 0);
  PutU16(B, 1);
  PutU16(B, 2);
  // The data starts after two directory entries, at 38: header 40, two colours 8, one padded pixel
  // row 4, one mask row 4, 56 in all. The second entry follows at 94.
  const std::uint32_t E1 = 6 + 32, E1Size = 40 + 8 + 4 + 4;
  const std::uint32_t E2 = E1 + E1Size, E2Size = 40 + 4 + 4;
  for (auto [At, Size] : {std::pair{E1, E1Size}, std::pair{E2, E2Size}}) {
    // The directory leaves the bit count at 0, so the depth has to come from the bitmap header.
    B.insert(B.end(), {1, 1, 0, 0, 1, 0, 0, 0});
    PutU32(B, Size);
    PutU32(B, At);
  }
  for (int Bits : {8, 16}) {
    PutU32(B, 40);
    PutU32(B, 1);
    PutU32(B, 2);
    PutU16(B, 1);
    PutU16(B, unsigned(Bits));
    PutU32(B, 0);
    PutU32(B, 0);
    PutU32(B, 0);
    PutU32(B, 0);
    // Tells the reader that the table has 2 colours; with the full 256 it would run far past the
    // 56 bytes of the entry.
    PutU32(B, Bits == 8 ? 2 : 0);
    PutU32(B, 0);
    if (Bits == 8) {
      // The fourth byte of a table colour is 0 in the file, yet the colours must come back opaque.
      PutU32(B, 0x00102030);
      PutU32(B, 0x00405060);
      PutU32(B, 1);  // index 1
    } else {
      // Five bits per channel, red on top, blue at the bottom.
      PutU32(B, 0x7C00 | 0x0010);  // red 31, blue 16
    }
    PutU32(B, 0);  // mask
  }
  TKxIcon Ico;
  ASSERT_TRUE(Load(B, Ico));
  ASSERT_EQ(Ico.ImageCount(), 2);
  const auto* Pal = Ico.Images(Ico.GetImageIndex(1, 1, 8));
  ASSERT_NE(Pal, nullptr);
  EXPECT_EQ(Pal->Bitmap().Pixel(0, 0), 0xFF405060u);
  EXPECT_EQ(Pal->Palette()[0], 0xFF102030u);
  // Sixteen bits has no depth of its own after loading; the entry appears as 24 bits.
  const auto* Hi = Ico.Images(Ico.GetImageIndex(1, 1, 24));
  ASSERT_NE(Hi, nullptr);
  // Five bits are stretched to eight by * 255 / 31, rounded down: 31 gives 255 and 16 gives 131.
  EXPECT_EQ(Hi->Bitmap().Pixel(0, 0), MakeARGB(255, 255, 0, 16 * 255 / 31));
}

TEST(IcoFile, SaveLoadAndFailedWrites) {
  const std::string Dir = ::testing::TempDir() + "/icofile";
  // Clears what an earlier run left, or the count of directory entries at the end would be off.
  std::filesystem::remove_all(Dir);
  std::filesystem::create_directories(Dir);
  TKxIcon Ico;
  Ico.InsertNewImage(16, 16, 32);
  Ico.Images(0)->Bitmap().Clear(0xFF00FF00);
  EXPECT_TRUE(Ico.SaveToFile(Dir + "/a.ico"));
  EXPECT_EQ(std::filesystem::file_size(Dir + "/a.ico"), 1150u);
  TKxIcon Back;
  EXPECT_TRUE(Back.LoadFromFile(Dir + "/a.ico"));
  EXPECT_TRUE(Back.Images(0)->IsEqual(*Ico.Images(0)));

  EXPECT_FALSE(Ico.SaveToFile(Dir + "/missing/a.ico"));  // cannot create
  EXPECT_FALSE(Back.LoadFromFile(Dir + "/none.ico"));
  // The target is a directory: the written file cannot take its place and is removed.
  std::filesystem::create_directories(Dir + "/taken.ico");
  EXPECT_FALSE(Ico.SaveToFile(Dir + "/taken.ico"));
  EXPECT_TRUE(std::filesystem::is_directory(Dir + "/taken.ico"));
  // Two entries mean that no half-finished file remains from any of the failed saves.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), {}), 2);  // a.ico, taken.ico
}

namespace {

// Takes only the first Room bytes.
class TShortStream : public TMemoryStream {
public:
  explicit TShortStream(std::size_t Room) : FRoom(Room) {}
  std::size_t Write(const void* Buffer, std::size_t Count) override {
    // Reports the bytes really taken, so the caller sees fewer than it asked for; once FRoom is 0
    // each further write returns 0.
    const std::size_t N = std::min(Count, FRoom);
    FRoom -= N;
    return TMemoryStream::Write(Buffer, N);
  }

private:
  std::size_t FRoom;
};

}  // namespace

TEST(IcoWriter, AShortWriteIsReported) {
  TKxIcon Ico;
  Ico.InsertNewImage(16, 16, 32);
  // 100 of the 1150 bytes: the 62 bytes of headers and then 38 bytes of pixels.
  TShortStream S(100);
  EXPECT_FALSE(TIcoIO().SaveToStream(Ico, S));
}

TEST(IcoReader, ManyHugeWellPackedEntriesStayWithinTheBudget) {
  // 20 distinct 1024-wide PNG entries of a few KB each would unpack to 80 MB; the
  // reader stops taking entries once 16 full-size pictures' worth is loaded.
  TPngImage Png;
  std::vector<std::vector<std::uint8_t>> Entries;
  for (int i = 0; i < 20; ++i) {
    // Heights from 1024 down to 1005 make each entry a size of its own, so none can be dropped as
    // a duplicate, and blank pixels pack into very little.
    TArgbBitmap Blank(1024, 1024 - i);
    Png = TPngImage{};
    BitmapToPng(Blank, Png);
    Entries.emplace_back();
    ASSERT_TRUE(EncodePng(Png, Entries.back()));
  }
  std::vector<std::uint8_t> B;
  PutU16(B, 0);
  PutU16(B, 1);
  PutU16(B, unsigned(Entries.size()));
  std::uint32_t At = std::uint32_t(6 + 16 * Entries.size());
  for (const auto& E : Entries) {
    // Width and height bytes of 0 stand for 256 in the directory; the true size is in the PNG.
    B.insert(B.end(), {0, 0, 0, 0, 1, 0, 32, 0});
    PutU32(B, std::uint32_t(E.size()));
    PutU32(B, At);
    At += std::uint32_t(E.size());
  }
  for (const auto& E : Entries) B.insert(B.end(), E.begin(), E.end());
  TKxIcon Ico;
  ASSERT_TRUE(Load(B, Ico));
  // The first 16 pictures have 16264 rows together, under the 16 * 1024 = 16384 of the budget; the
  // next, with 1008 rows, would go past it.
  EXPECT_EQ(Ico.ImageCount(), 16);
}
