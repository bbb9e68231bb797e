// Starting desktop programs found on PATH, without a shell.
#pragma once

#include <string>
#include <vector>

// Starts the first command whose program (Argv[0], a bare name) is found on PATH; the
// arguments are passed as they are. Returns false when none is found or starting failed.
bool LaunchFirstAvailable(const std::vector<std::vector<std::string>>& Commands);

// The desktop's power settings: the first known power-settings program on PATH.
bool OpenPowerSettings();
// Whether one of those programs is on PATH now.
bool PowerSettingsAvailable();

// The known power-settings commands, most specific desktop first.
const std::vector<std::vector<std::string>>& PowerSettingsCommands();
