// The desktop's font resolution on X: Xft.dpi of the X resource database.
#pragma once

#include <string>

// Xft.dpi of a resource database text (the RESOURCE_MANAGER format); 0 when it is absent
// or not a positive number.
double XftDpiFromResources(const std::string& Resources);
// Xft.dpi of the root window's resource database; 0 when unset or without a display.
double XftDpi();
