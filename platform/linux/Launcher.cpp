/*
 * Starts the first installed program out of an ordered list of commands, and uses this to open the
 * power settings of whichever desktop is present. The availability check walks the same list, so
 * both agree on what counts as installed.
 */
#include "platform/Launcher.h"

#include <glib.h>
#include "platform/linux/GLibHandles.h"

bool LaunchFirstAvailable(const std::vector<std::vector<std::string>>& Commands) {
  for (const auto& cmd : Commands) {
    // Only bare names are looked up: a path in the list would bypass PATH on purpose.
    if (cmd.empty() || cmd[0].empty() || cmd[0].find('/') != std::string::npos) continue;
    const TGCharPtr path(g_find_program_in_path(cmd[0].c_str()));
    if (!path) continue;
    // Borrows its strings from path and cmd, which both outlive the spawn call.
    std::vector<gchar*> argv;
    argv.push_back(path.get());
    for (std::size_t i = 1; i < cmd.size(); ++i) argv.push_back(const_cast<gchar*>(cmd[i].c_str()));
    argv.push_back(nullptr);
    GError* error = nullptr;
    // Without DO_NOT_REAP_CHILD GLib double-forks, so no zombie is left behind.
    bool ok = g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_STDIN_FROM_DEV_NULL, nullptr, nullptr, nullptr,
                            &error);
    LogGError(TLogLevel::llWarning, error, "Starting %s", path.get());
    // The first program found decides the result: if it fails to start, later entries are not
    // tried.
    return ok;
  }
  return false;
}

const std::vector<std::vector<std::string>>& PowerSettingsCommands() {
  static const std::vector<std::vector<std::string>> commands = {
      {"xfce4-power-manager-settings"},
      {"gnome-control-center", "power"},
      {"mate-power-preferences"},
      {"systemsettings", "kcm_powerdevilprofilesconfig"},
      {"lxqt-config-powermanagement"},
  };
  return commands;
}

bool OpenPowerSettings() { return LaunchFirstAvailable(PowerSettingsCommands()); }

// Only looks in PATH and starts nothing, so true does not promise a successful launch.
bool PowerSettingsAvailable() {
  for (const auto& cmd : PowerSettingsCommands())
    if (const TGCharPtr path{g_find_program_in_path(cmd[0].c_str())}) return true;
  return false;
}
