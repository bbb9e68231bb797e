// The screen's resolution as the desktop sets it.
#pragma once

// The primary monitor's pixels per inch as the desktop sets it for fonts, else 96.
int PrimaryMonitorPixelsPerInch();
