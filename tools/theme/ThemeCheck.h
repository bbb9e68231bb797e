// What the theme tool finds in a theme folder: the files, the ids the composer acts
// on, and every problem, checked the way the program loads the folder.
#pragma once

#include <string>
#include <vector>

enum class TThemeKind { tkBattery, tkToggle };

struct TThemeReport {
  TThemeKind Kind = TThemeKind::tkBattery;
  std::string Folder;
  std::vector<std::string> Notes;     // what was found
  std::vector<std::string> Problems;  // what Glowdock would refuse or ignore
  std::vector<std::string> Warnings;  // what is probably a slip, though Glowdock takes it
  bool Loads = false;                 // Glowdock would show this theme (not the built-in one)
};

// Battery when the folder holds normal.svg or sits in a folder named "Battery",
// lock keys when it holds main.svg or sits in "Toggle".
bool GuessThemeKind(const std::string& Folder, TThemeKind& Kind);
TThemeReport CheckThemeFolder(const std::string& Folder, TThemeKind Kind);
