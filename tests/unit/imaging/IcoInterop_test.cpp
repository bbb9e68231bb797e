// ICO files we write must decode to the same pixels in other programs (PIL, ImageMagick),
// and their ICO files must load here with the pixels they decode themselves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "imaging/IcoIO.h"
#include "imaging/KxIcon.h"

namespace {

const std::string Python = "/usr/bin/python3";
const std::string Convert = "/usr/bin/convert";
const std::string Identify = "/usr/bin/identify";
const std::string Data = GLOWDOCK_TEST_DATA;

std::string RunTool(const std::string& Command) {
  std::string Out;
  if (FILE* P = popen(Command.c_str(), "r")) {
    // The output may be raw pixels, so it is appended by length; a zero byte must not end it.
    char Buf[65536];
    std::size_t N;
    while ((N = fread(Buf, 1, sizeof Buf, P)) > 0) Out.append(Buf, N);
    // Closed only after reading to the end, since a tool could otherwise block on a full pipe. A
    // non-zero exit fails the test but still returns what was read.
    if (pclose(P) != 0) ADD_FAILURE() << "failed: " << Command;
  }
  return Out;
}

bool HaveTools() {
  // The cheap checks for the files come first; the interpreter is started only if all three exist,
  // to see whether PIL can be imported.
  return std::filesystem::exists(Python) && std::filesystem::exists(Convert) && std::filesystem::exists(Identify) &&
         std::system((Python + " -c 'import PIL' 2>/dev/null").c_str()) == 0;
}

// One decoded entry: RGBA bytes, rows top first.
using TPixels = std::vector<std::uint8_t>;
using TFrames = std::multimap<std::pair<int, int>, TPixels>;

TFrames DecodeWithPil(const std::string& File) {
  TFrames Frames;
  std::istringstream Lines(RunTool(Python + " " + Data + "/ico_pixels.py " + File));
  int W, H;
  std::string Hex;
  // The script prints width, height and the pixels as hex for each frame, separated by blanks; the
  // loop ends with the output.
  while (Lines >> W >> H >> Hex) {
    TPixels P;
    // Two digits make a byte: 0aff becomes 10, 255.
    for (std::size_t i = 0; i + 1 < Hex.size(); i += 2) P.push_back(std::uint8_t(std::stoi(Hex.substr(i, 2), nullptr, 16)));
    Frames.emplace(std::pair{W, H}, P);
  }
  return Frames;
}

TFrames DecodeWithImageMagick(const std::string& File) {
  TFrames Frames;
  // The doubled backslash hands \n on to identify, which turns it into a line end after each
  // frame.
  std::istringstream Sizes(RunTool(Identify + " -format '%w %h\\n' " + File));
  int W, H, Index = 0;
  while (Sizes >> W >> H) {
    // The bracket picks one frame by its place in the file, in step with the lines from identify.
    // rgba:- writes four bare bytes per pixel to standard output, and the quotes keep the shell
    // from expanding the brackets.
    const std::string Raw = RunTool(Convert + " '" + File + "[" + std::to_string(Index++) + "]' -depth 8 rgba:-");
    Frames.emplace(std::pair{W, H}, TPixels(Raw.begin(), Raw.end()));
  }
  return Frames;
}

TPixels Rgba(const TArgbBitmap& B) {
  TPixels P;
  for (std::size_t i = 0; i < B.PixelCount(); ++i) {
    const TRGBQuad Q = B.Bits()[i];
    // TRGBQuad stores blue first; the tools give red first, so the order is turned here.
    P.insert(P.end(), {Q.rgbRed, Q.rgbGreen, Q.rgbBlue, Q.rgbReserved});
  }
  return P;
}

// Equal pixels; the colour of a fully transparent pixel does not count.
void ExpectSamePixels(const TPixels& Want, const TPixels& Got, const std::string& What) {
  // Guards the indexing below; it leaves only this function, and the calling test goes on with its
  // next picture.
  ASSERT_EQ(Want.size(), Got.size()) << What;
  int Bad = 0;
  for (std::size_t i = 0; i < Want.size(); i += 4) {
    // For a wanted 9, 9, 9, 0 the result 0, 0, 0, 0 is equal, but any alpha above 0 is not.
    const bool Same = Want[i + 3] == 0 ? Got[i + 3] == 0 : std::equal(&Want[i], &Want[i] + 4, &Got[i]);
    // Bad++ runs only for differing pixels, so the first three are printed in full and the rest
    // just counted.
    if (!Same && Bad++ < 3)
      ADD_FAILURE() << What << " pixel " << i / 4 << ": want " << int(Want[i]) << "," << int(Want[i + 1]) << ","
                    << int(Want[i + 2]) << "," << int(Want[i + 3]) << " got " << int(Got[i]) << "," << int(Got[i + 1])
                    << "," << int(Got[i + 2]) << "," << int(Got[i + 3]);
  }
  EXPECT_EQ(Bad, 0) << What;
}

std::string TempDir() {
  const std::string Dir = ::testing::TempDir() + "/ico_interop";
  std::filesystem::create_directories(Dir);
  return Dir;
}

}  // namespace

TEST(IcoInterop, OurFilesDecodeElsewhereToOurPixels) {
  if (!HaveTools()) GTEST_SKIP() << "python3 with PIL and ImageMagick are needed";
  TKxIcon Ico;
  // Each depth gets its own size, because the decoded frames are found again by size alone.
  const int Sizes[] = {16, 20, 24, 30, 32};
  const int Depths[] = {1, 4, 8, 24, 32};
  for (int k = 0; k < 5; ++k) {
    auto* E = Ico.Images(Ico.InsertNewImage(Sizes[k], Sizes[k], Depths[k]));
    for (int Y = 0; Y < E->Height(); ++Y)
      for (int X = 0; X < E->Width(); ++X) {
        // A palette picture may use only its own colours, or saving could not keep them. At 32
        // bits the alpha runs from 1 to 249 and is never 0 by accident.
        TARGB C = E->HasPalette() ? E->Palette()[(X + Y * 3) % E->Palette().Count()]
                                  : MakeARGB(Depths[k] == 32 ? std::uint8_t(X * 8 + 1) : 255, std::uint8_t(X * 8),
                                             std::uint8_t(Y * 8), 77);
        if ((X + Y) % 5 == 0) C = 0;
        E->Bitmap().SetPixel(X, Y, C);
      }
  }
  auto* Big = Ico.Images(Ico.InsertNewImage(256, 256, 32));
  // Alpha follows X through all 256 values, so column 0 is fully transparent and only its alpha is
  // compared.
  for (int Y = 0; Y < 256; ++Y)
    for (int X = 0; X < 256; ++X) Big->Bitmap().SetPixel(X, Y, MakeARGB(std::uint8_t(X), std::uint8_t(Y), std::uint8_t(255 - X), 7));
  const std::string File = TempDir() + "/ours.ico";
  ASSERT_TRUE(Ico.SaveToFile(File));
  // Makes sure that the file really holds a PNG entry, so the tools are tried on both kinds of
  // picture data.
  ASSERT_TRUE(Ico.Icons(Ico.GetImageIndex(256, 256, 32))->Compress());

  for (const auto& [Tool, Frames] : {std::pair{"PIL", DecodeWithPil(File)}, std::pair{"ImageMagick", DecodeWithImageMagick(File)}}) {
    // Five small pictures and the large one.
    ASSERT_EQ(Frames.size(), 6u) << Tool;
    for (int i = 0; i < Ico.ImageCount(); ++i) {
      const auto* E = Ico.Images(i);
      const auto It = Frames.find({E->Width(), E->Height()});
      // Must be fatal, as the next line reads through It.
      ASSERT_NE(It, Frames.end()) << Tool << " " << E->Width();
      ExpectSamePixels(Rgba(E->Bitmap()), It->second, std::string(Tool) + " " + std::to_string(E->DataType()) + " bit");
    }
  }
}

TEST(IcoInterop, TheirFilesLoadWithTheirPixels) {
  if (!HaveTools()) GTEST_SKIP() << "python3 with PIL and ImageMagick are needed";
  const std::string Dir = TempDir();
  // The script has to leave src.png, few.png and pil.ico in Dir: convert reads the first two, and
  // the loop below loads the third.
  RunTool(Python + " " + Data + "/make_inputs.py " + Dir);
  RunTool(Convert + " " + Dir + "/src.png -define icon:auto-resize=48,32,16 " + Dir + "/im32.ico");
  // The number of colours sets the depth the file is expected to have: 2 fit in 1 bit, 3 need the
  // next depth, 4 bits, and 100 need 8 bits.
  RunTool(Convert + " " + Dir + "/few.png -colors 2 " + Dir + "/im1.ico");
  RunTool(Convert + " " + Dir + "/few.png -colors 3 " + Dir + "/im4.ico");
  // Flattened onto white first, so that no partly transparent pixels are left when the colours are
  // reduced.
  RunTool(Convert + " " + Dir + "/src.png -background white -flatten -colors 100 " + Dir + "/im8.ico");
  struct Case {
    const char* File;
    // Chooses the program whose decoding is the reference, the same one that made the file.
    bool ByPil;
    int Depth;  // of the loaded entries
  } Cases[] = {{"pil.ico", true, 32}, {"im32.ico", false, 32}, {"im1.ico", false, 1}, {"im4.ico", false, 4},
               {"im8.ico", false, 8}};
  for (const Case& C : Cases) {
    const std::string File = Dir + "/" + C.File;
    TKxIcon Ico;
    ASSERT_TRUE(Ico.LoadFromFile(File)) << C.File;
    const TFrames Frames = C.ByPil ? DecodeWithPil(File) : DecodeWithImageMagick(File);
    ASSERT_EQ(Ico.ImageCount(), int(Frames.size())) << C.File;
    for (int i = 0; i < Ico.ImageCount(); ++i) {
      const auto* E = Ico.Images(i);
      EXPECT_EQ(E->DataType(), C.Depth) << C.File;
      const auto It = Frames.find({E->Width(), E->Height()});
      ASSERT_NE(It, Frames.end()) << C.File << " " << E->Width();
      // The arguments are the other way round than in the test above: here the tool's pixels are
      // wanted, so its alpha decides which colours are ignored.
      ExpectSamePixels(It->second, Rgba(E->Bitmap()), std::string(C.File) + " " + std::to_string(E->Width()));
    }
  }
}
