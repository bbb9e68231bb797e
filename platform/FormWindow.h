// The X11 window of a form: an xcb window on the process's one connection, its
// events turned into the form's Dispatch* calls (keys through xkbcommon, touch through
// XInput 2.2), and the form's back buffer copied to it with PutImage.
#pragma once

#include <memory>

#include "platform/Form.h"

// Null when there is no display.
std::unique_ptr<TFormWindow> CreateX11FormWindow(TCustomForm& Form);
