// Feeds arbitrary bytes to the ICO reader; whatever it accepts must write and read back.
#include <cstddef>
#include <cstdint>

#include "imaging/IcoIO.h"
#include "imaging/KxIcon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TMemoryStream In(std::vector<std::uint8_t>(Data, Data + Size));
  TKxIcon Ico;
  TIcoIO IO(false);
  if (!IO.LoadFromStream(In, Ico))
    return 0;
  if (Ico.ImageCount() == 0 || Ico.Selected() != Ico.Images(0))
    __builtin_trap();
  TMemoryStream Out;
  if (!IO.SaveToStream(Ico, Out))
    __builtin_trap();
  Out.SetPosition(0);
  TKxIcon Back;
  if (!IO.LoadFromStream(Out, Back) || Back.ImageCount() != Ico.ImageCount())
    __builtin_trap();
  return 0;
}
