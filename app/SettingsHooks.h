// Connects the controller's settings-window hooks to the settings window.
#pragma once

class TfrmMain;

// Fills TfrmMain::SettingsWindow; Form outlives every window opened through it.
void ConnectSettingsWindow(TfrmMain& Form);
