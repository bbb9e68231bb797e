// The Linux desktop's services, for the backend table (platform/Backend.h).
#pragma once

#include <memory>

#include "platform/FormWindow.h"
#include "platform/Keyboard.h"

// An X11 window for Form; null when there is no display.
std::unique_ptr<TFormWindow> CreateX11FormWindow(IFormWindowClient& Form);
// The lock keys from the X server's keyboard indicators.
std::unique_ptr<ILockKeySource> CreateXkbLockKeySource();
