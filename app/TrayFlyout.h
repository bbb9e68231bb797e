// The owner-drawn tray menu for trays that ask the program to show its own menu.
#pragma once

#include <memory>

class TfrmMain;
class TKxMenuFlyout;

// KxMenuFlyout1, opened by Form's right clicks (TfrmMain::OnTrayMenu); the caller keeps
// it until Form is gone.
std::unique_ptr<TKxMenuFlyout> ConnectTrayFlyout(TfrmMain& Form);
