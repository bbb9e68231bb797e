// traydemo COMMAND-FILE: four tray icons (a, b, c, d) driven by lines appended to the file.
//   show NAME | hide NAME | hint NAME TEXT (\n in TEXT is a CR LF) | balloon NAME TEXT
//   color NAME RRGGBB | clear NAME | quit
// Prints "ready" once started and "mouseup NAME left|right|middle X Y" for each click.
// Icons are drawn at the exact size asked: a coloured square, a one-pixel white frame and
// a one-pixel checkerboard in the middle, so any scaling shows in a screenshot.
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "platform/MainLoop.h"
#include "platform/Timer.h"
#include "forms/TrayIcon.h"

namespace {

TTrayPixmap Draw(std::uint32_t Rgb, int Size) {
  TTrayPixmap p{Size, Size, std::vector<std::uint32_t>(std::size_t(Size) * Size)};
  int lo = Size / 4, hi = Size - Size / 4;
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      std::uint32_t c = 0xFF000000u | Rgb;
      if (x == 0 || y == 0 || x == Size - 1 || y == Size - 1) c = 0xFFFFFFFFu;
      else if (x >= lo && x < hi && y >= lo && y < hi) c = (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
      p.Pixels[std::size_t(y) * Size + x] = c;
    }
  return p;
}

void SetColor(TTrayIcon& Icon, std::uint32_t Rgb) {
  Icon.SetIcon({Draw(Rgb, 16)}, [Rgb](int Size) { return Draw(Rgb, Size); });
}

std::string Unescape(const std::string& S) {
  std::string out;
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] == '\\' && i + 1 < S.size() && S[i + 1] == 'n') {
      out += "\r\n";
      ++i;
    } else {
      out += S[i];
    }
  }
  return out;
}

const char* ButtonName(TMouseButton B) {
  return B == TMouseButton::mbLeft ? "left" : B == TMouseButton::mbRight ? "right" : "middle";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: traydemo COMMAND-FILE\n");
    return 2;
  }
  std::map<std::string, std::unique_ptr<TTrayIcon>> icons;
  const std::pair<const char*, std::uint32_t> defaults[] = {
      {"a", 0xC02020}, {"b", 0x20A020}, {"c", 0x2040C0}, {"d", 0xC0A000}};
  for (auto [name, rgb] : defaults) {
    auto icon = std::make_unique<TTrayIcon>(name);
    SetColor(*icon, rgb);
    icon->OnMouseUp = [](TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
      std::printf("mouseup %s %s %d %d\n", static_cast<TTrayIcon*>(Sender)->Name().c_str(), ButtonName(Button), X,
                  Y);
      std::fflush(stdout);
    };
    icons[name] = std::move(icon);
  }
  TTrayIcon::SetApplicationIcon({}, [](int Size) { return Draw(0x808080, Size); });

  std::ifstream in(argv[1]);
  std::streamoff done = 0;
  TTimer poll;
  poll.SetInterval(20);
  poll.SetOnTimer([&](TObject*) {
    in.clear();
    in.seekg(done);
    std::string line;
    while (std::getline(in, line)) {
      if (in.eof()) break;  // a line still being written
      done = in.tellg();
      std::istringstream words(line);
      std::string cmd, name, rest;
      words >> cmd >> name;
      std::getline(words >> std::ws, rest);
      if (cmd == "quit") MainLoop::Quit();
      auto it = icons.find(name);
      if (it == icons.end()) continue;
      TTrayIcon& icon = *it->second;
      if (cmd == "show") icon.SetVisible(true);
      else if (cmd == "hide") icon.SetVisible(false);
      else if (cmd == "hint") icon.SetHint(Unescape(rest));
      else if (cmd == "color") SetColor(icon, std::stoul(rest, nullptr, 16));
      else if (cmd == "clear") icon.ClearIcon();
      else if (cmd == "balloon") {
        icon.SetBalloonHint(rest);
        icon.ShowBalloonHint();
        icon.SetBalloonHint("");
      }
    }
  });
  poll.SetEnabled(true);
  std::printf("ready\n");
  std::fflush(stdout);
  MainLoop::Run();
  return 0;
}
