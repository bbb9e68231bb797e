// Starting with the desktop session: an XDG autostart entry, the file
// $XDG_CONFIG_HOME/autostart/<Name>.desktop. The entry itself is the state; nothing else
// remembers it.
#pragma once

#include <string>

// Writes the entry Name with Command as its Exec line (see StartupCommand), replacing
// what was there; an entry that is a symbolic link is replaced by a file, its target left
// alone. False when the file could not be written (logged).
bool AddToStartup(const std::string& Name, const std::string& Command);
// Deletes the entry Name from the user's autostart folder, and nothing else. False when
// it exists and could not be deleted (logged).
bool RemoveFromStartup(const std::string& Name);
// True when the user's entry Name exists and would start something: it has a non-empty
// Exec and is neither Hidden nor X-GNOME-Autostart-enabled=false. Command is not compared with it (an entry starting another copy
// counts as on).
bool IsInStartup(const std::string& Name, const std::string& Command);

// The Exec value that starts the program at ExePath with no arguments: the path in
// double quotes, escaped by the Desktop Entry rules for quoted arguments and for string
// values. Empty when the path cannot be written in a desktop entry (a control character).
std::string StartupCommand(const std::string& ExePath);
// The entry's file name.
std::string StartupFileName(const std::string& Name);
