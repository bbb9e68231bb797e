// Values that the desktop's X settings manager publishes (the XSETTINGS protocol): what
// GTK applications on X11 take their theme from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace XSettings {

// The string setting Name in the protocol's wire format; unset when it is absent, of
// another type, or the data is malformed.
std::optional<std::string> FindString(const std::string& Data, const std::string& Name);

// The selection that names the manager ("_XSETTINGS_S0" for screen 0).
std::string SelectionName();
// The manager's window; 0 when none runs or there is no display.
std::uint32_t OwnerWindow();
// FindString on the manager's current settings.
std::optional<std::string> ReadString(const std::string& Name);

}  // namespace XSettings
