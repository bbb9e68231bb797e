#include "platform/windows/TrayTip.h"

#include <algorithm>
#include <string>

#include "platform/windows/WideText.h"

std::size_t CopyTrayText(wchar_t* Buffer, std::size_t Capacity, std::string_view Text) {
  if (Capacity == 0) return 0;
  const std::wstring wide = Utf8ToWide(Text);
  std::size_t n = std::min(wide.size(), Capacity - 1);
  // A high surrogate whose partner was cut off would show as a box.
  if (n < wide.size() && n > 0 && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
  wide.copy(Buffer, n);
  Buffer[n] = L'\0';
  return n;
}
