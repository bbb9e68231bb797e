/*
 * Reads the desktop's look: dark or light, accent colour, transparency, wallpaper and interface
 * font. A question goes to several sources in turn (settings portal, GSettings, X settings,
 * configuration files), and one that is missing or has no usable answer mostly gives way to the
 * next. Values are not cached, so each query reads them again and may block on the portal. What is
 * kept is the session bus connection and, in the source object, which portal method to use and
 * until when to leave the portal alone.
 */
#include "platform/linux/DesktopAppearance.h"

#include <gio/gio.h>
#include <pango/pango.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/linux/GLibHandles.h"
#include "platform/linux/XConnection.h"
#include "platform/linux/XSettings.h"
#include "platform/linux/XcbReply.h"

namespace {

constexpr const char* PortalName = "org.freedesktop.portal.Desktop";
constexpr const char* PortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* PortalInterface = "org.freedesktop.portal.Settings";
constexpr const char* AppearanceNamespace = "org.freedesktop.appearance";
// Long enough for the portal to be started on demand, short enough not to stall start-up.
constexpr int PortalTimeoutMs = 2000;
// One minute in microseconds, the unit of g_get_monotonic_time. Without the pause, a portal that
// hangs would cost each query the full timeout.
constexpr std::int64_t PortalQuietUs = 60 * G_USEC_PER_SEC;

constexpr const char* InterfaceSchema = "org.gnome.desktop.interface";
constexpr const char* BackgroundSchema = "org.gnome.desktop.background";

// Connects on the first call and keeps the outcome for the run. A failure is kept as well, so
// later calls return null without trying again.
GDBusConnection* SessionBus() {
  static bool tried = false;
  static GDBusConnection* bus = nullptr;
  if (!tried) {
    tried = true;
    GError* error = nullptr;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) LogGError(TLogLevel::llDebug, error, "Appearance: finding the session bus");
  }
  return bus;
}

// GSettings of the schema when it is installed and has Key; never aborts on a missing one.
TGObjectPtr<GSettings> OpenSettings(const char* SchemaId, const char* Key) {
  // GLib ends the program when asked for a schema or key that is not installed, so both are looked
  // up before the settings object is made.
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return nullptr;
  // TRUE searches the parent sources too, where the system's schemas may be.
  const TGSettingsSchemaPtr schema(g_settings_schema_source_lookup(source, SchemaId, TRUE));
  if (!schema) return nullptr;
  if (!g_settings_schema_has_key(schema.get(), Key)) return nullptr;
  const TGSettingsSchemaKeyPtr key(g_settings_schema_get_key(schema.get(), Key));
  // The callers read and write the key as a string, which GSettings allows for string-typed keys
  // alone.
  if (!g_variant_type_equal(g_settings_schema_key_get_value_type(key.get()), G_VARIANT_TYPE_STRING)) return nullptr;
  return TGObjectPtr<GSettings>(g_settings_new_full(schema.get(), nullptr, nullptr));
}

// No value means that the schema or a string key of that name is missing. An empty string means
// that the key is there and empty. A key the user never set gives the schema's default.
std::optional<std::string> ReadSetting(const char* SchemaId, const char* Key) {
  const TGObjectPtr<GSettings> settings = OpenSettings(SchemaId, Key);
  if (!settings) return std::nullopt;
  const TGCharPtr value(g_settings_get_string(settings.get(), Key));
  return std::string(value ? value.get() : "");
}

// A file that cannot be opened gives an empty string, the same as an empty file. KdeGlobal takes
// both as no value.
std::string ReadFile(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<std::string> KdeGlobal(const char* Key) {
  const std::string text = ReadFile(std::string(g_get_user_config_dir()) + "/kdeglobals");
  if (text.empty()) return std::nullopt;
  return KdeConfigValue(text, "General", Key);
}

std::string Trim(const std::string& S) {
  // The carriage return is in the set so that files with CRLF line ends parse as well. A blank
  // string must return early, because first is then npos.
  const auto first = S.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return S.substr(first, S.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string S) {
  // tolower is undefined for negative values, which a plain char above 127 may be, hence the cast.
  for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return S;
}

// Packs the channels as 0xAARRGGBB with full alpha: 53, 132, 228 gives 0xFF3584E4.
std::uint32_t Opaque(unsigned R, unsigned G, unsigned B) {
  return 0xFF000000u | (R & 0xFF) << 16 | (G & 0xFF) << 8 | (B & 0xFF);
}

// GTK's own settings file: an explicit dark preference or theme name.
std::optional<TColorScheme> GtkSettingsScheme() {
  const std::string file = std::string(g_get_user_config_dir()) + "/gtk-3.0/settings.ini";
  const TGKeyFilePtr keys(g_key_file_new());
  std::optional<TColorScheme> result;
  GError* error = nullptr;
  if (!g_key_file_load_from_file(keys.get(), file.c_str(), G_KEY_FILE_NONE, &error)) {
    // Most desktops have no such file.
    LogGError(TLogLevel::llDebug, error, "Reading %s", file.c_str());
  } else {
    const gboolean preferDark =
        g_key_file_get_boolean(keys.get(), "Settings", "gtk-application-prefer-dark-theme", &error);
    // A false or missing preference does not mean light; the theme name below then decides.
    if (!error && preferDark) result = TColorScheme::csDark;
    // A missing key is ordinary and logged for debugging; another error, such as a value that is
    // not a boolean, is a warning.
    LogGError(g_error_matches(error, G_KEY_FILE_ERROR, G_KEY_FILE_ERROR_KEY_NOT_FOUND) ? TLogLevel::llDebug
                                                                                      : TLogLevel::llWarning,
              error, "Reading gtk-application-prefer-dark-theme from %s", file.c_str());
    if (!result) {
      const TGCharPtr theme(g_key_file_get_string(keys.get(), "Settings", "gtk-theme-name", &error));
      // Any name that is not empty decides: one without a dark ending counts as light.
      if (theme && *theme) result = IsDarkThemeName(theme.get()) ? TColorScheme::csDark : TColorScheme::csLight;
      LogGError(TLogLevel::llDebug, error, "Reading gtk-theme-name from %s", file.c_str());
    }
  }
  return result;
}

}  // namespace

// Reads one key of the appearance namespace, unwrapped, or null on any failure. It blocks the
// caller until the portal answers or the timeout passes.
TGVariantPtr TDesktopAppearanceSource::PortalRead(const char* Key) {
  if (g_get_monotonic_time() < FPortalQuietUntil) return nullptr;
  GDBusConnection* bus = SessionBus();
  if (!bus) return nullptr;
  // Runs at most twice. The second round comes when the portal does not know ReadOne; FNoReadOne
  // then stays set, so later reads start with Read.
  for (;;) {
    GError* error = nullptr;
    // The reply type is given to GDBus, which turns a reply of another type into an error, so the
    // unpacking below can rely on "(v)".
    const TGVariantPtr reply(g_dbus_connection_call_sync(
        bus, PortalName, PortalPath, PortalInterface, FNoReadOne ? "Read" : "ReadOne",
        g_variant_new("(ss)", AppearanceNamespace, Key), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, PortalTimeoutMs, nullptr, &error));
    if (reply) {
      GVariant* first = nullptr;
      g_variant_get(reply.get(), "(v)", &first);
      // The pointer takes over the reference from g_variant_get. In the loop the inner value has
      // its own reference before reset drops the outer one.
      TGVariantPtr value(first);
      // Read wraps the value in one more variant.
      while (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_VARIANT))
        value.reset(g_variant_get_variant(value.get()));
      return value;
    }
    const bool retryWithRead =
        !FNoReadOne && g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
    // Just the timeouts start the quiet period. After another error, such as an unknown key, the
    // next query asks the portal again.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT))
      FPortalQuietUntil = g_get_monotonic_time() + PortalQuietUs;
    // Without a portal (or with an old one) this is the usual answer.
    LogGError(TLogLevel::llDebug, error, "Reading %s %s from the settings portal", AppearanceNamespace, Key);
    if (!retryWithRead) return nullptr;
    FNoReadOne = true;
  }
}

// The order of the sources is their rank: an explicit preference comes before a guess from a theme
// name. A step returns when it has a clear answer and otherwise falls through.
TColorScheme TDesktopAppearanceSource::ColorScheme() {
  if (const TGVariantPtr value = PortalRead("color-scheme")) {
    std::uint32_t scheme = 0;
    // Both integer types are accepted. Another type leaves scheme at 0, and a negative number
    // turns into a large one; both fall through to the next source.
    if (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32))
      scheme = g_variant_get_uint32(value.get());
    else if (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_INT32))
      scheme = static_cast<std::uint32_t>(g_variant_get_int32(value.get()));
    if (scheme == 1) return TColorScheme::csDark;
    if (scheme == 2) return TColorScheme::csLight;
    // 0 (no preference) or unknown: ask the desktop's own settings.
  }
  // "default" and unknown words fall through to the theme names.
  if (auto scheme = ReadSetting(InterfaceSchema, "color-scheme")) {
    if (*scheme == "prefer-dark") return TColorScheme::csDark;
    if (*scheme == "prefer-light") return TColorScheme::csLight;
  }
  // The theme the X settings manager gives GTK applications.
  if (auto theme = XSettings::ReadString("Net/ThemeName"); theme && !theme->empty())
    return IsDarkThemeName(*theme) ? TColorScheme::csDark : TColorScheme::csLight;
  if (auto scheme = GtkSettingsScheme()) return *scheme;
  // Where the user set nothing, this still gives the schema's default theme, so asked earlier it
  // would hide the sources above.
  if (auto theme = ReadSetting(InterfaceSchema, "gtk-theme"); theme && !theme->empty())
    return IsDarkThemeName(*theme) ? TColorScheme::csDark : TColorScheme::csLight;
  return TColorScheme::csNoPreference;
}

// Writes the GSettings key alone. ColorScheme asks the portal first, so what it reports afterwards
// depends on the portal's answer too. False when the key is missing or cannot be written.
bool TDesktopAppearanceSource::SetColorScheme(TColorScheme Scheme) {
  const TGObjectPtr<GSettings> settings = OpenSettings(InterfaceSchema, "color-scheme");
  if (!settings) return false;
  const char* value = Scheme == TColorScheme::csDark    ? "prefer-dark"
                      : Scheme == TColorScheme::csLight ? "prefer-light"
                                                        : "default";
  const bool ok = g_settings_set_string(settings.get(), "color-scheme", value);
  // GSettings writes in the background; this waits until the change is stored, so it is not lost
  // if the program ends soon after.
  g_settings_sync();
  return ok;
}

// Windows can be translucent when a compositing manager runs, which shows in its owning the
// selection _NET_WM_CM_Sn, n being the screen number. The loop finds n by comparing root windows:
// the second screen gives _NET_WM_CM_S1.
bool TDesktopAppearanceSource::TransparencyEnabled() {
  xcb_connection_t* conn = XConnection::Get();
  if (!conn) return false;
  int screen = 0;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(conn)); it.rem; xcb_screen_next(&it), ++screen)
    if (it.data->root == XConnection::Root()) break;
  const xcb_atom_t atom = XConnection::Atom("_NET_WM_CM_S" + std::to_string(screen));
  if (atom == XCB_NONE) return false;
  const auto reply = Reply(xcb_get_selection_owner_reply(conn, xcb_get_selection_owner(conn, atom), nullptr));
  // A failed request has no reply and counts as no compositor.
  return reply && reply->owner != XCB_NONE;
}

// Asks the portal, then the named GNOME accent, then KDE's setting. A portal value of another type
// or out of range moves on to the next source.
std::optional<std::uint32_t> TDesktopAppearanceSource::AccentColor() {
  if (const TGVariantPtr value = PortalRead("accent-color")) {
    std::optional<std::uint32_t> result;
    if (g_variant_is_of_type(value.get(), G_VARIANT_TYPE("(ddd)"))) {
      double r, g, b;
      g_variant_get(value.get(), "(ddd)", &r, &g, &b);
      // Values outside 0..1 mean that no accent colour is set.
      auto inRange = [](double x) { return x >= 0 && x <= 1; };
      // A NaN fails the comparisons too, so the rounding gets numbers from 0 to 255: (0.2, 0.5,
      // 1.0) becomes 51, 128, 255, or 0xFF3380FF.
      if (inRange(r) && inRange(g) && inRange(b))
        result = Opaque(unsigned(std::lround(r * 255)), unsigned(std::lround(g * 255)),
                        unsigned(std::lround(b * 255)));
    }
    if (result) return result;
  }
  if (auto name = ReadSetting(InterfaceSchema, "accent-color"))
    if (auto color = GnomeAccentColor(*name)) return color;
  // KDE's entry is the last word: text that does not parse gives no colour.
  if (auto text = KdeGlobal("AccentColor")) return ParseKdeColor(*text);
  return std::nullopt;
}

bool TDesktopAppearanceSource::AutoColorization() {
  auto value = KdeGlobal("accentColorFromWallpaper");
  return value && Lower(*value) == "true";
}

// No value means that the picture-uri key cannot be read at all. A desktop without a picture still
// gives a background, with PictureFile left unset.
std::optional<TDesktopBackground> TDesktopAppearanceSource::DesktopBackground() {
  auto uri = ReadSetting(BackgroundSchema, "picture-uri");
  if (!uri) return std::nullopt;
  TDesktopBackground background;
  // Goes through the whole chain of ColorScheme, portal included. The dark picture replaces the
  // usual one if it is set.
  if (ColorScheme() == TColorScheme::csDark)
    if (auto dark = ReadSetting(BackgroundSchema, "picture-uri-dark"); dark && !dark->empty()) uri = dark;
  auto options = ReadSetting(BackgroundSchema, "picture-options");
  // Without the options key the picture counts as shown.
  const bool shown = !options || *options != "none";
  if (shown && !uri->empty()) {
    if (const TGCharPtr file{g_filename_from_uri(uri->c_str(), nullptr, nullptr)}) {
      background.PictureFile = file.get();
    } else {
      // Not a local file: a picture is shown, but it cannot be read.
      background.PictureFile = *uri;
    }
  }
  // Pango's channels have 16 bits, so the shift keeps the upper byte: 0x3535 gives 0x35. Text that
  // does not parse leaves SolidColor untouched.
  if (auto text = ReadSetting(BackgroundSchema, "primary-color")) {
    PangoColor color;
    if (pango_color_parse(&color, text->c_str()))
      background.SolidColor = Opaque(color.red >> 8, color.green >> 8, color.blue >> 8);
  }
  return background;
}

std::unique_ptr<IAppearanceSource> CreateDesktopAppearanceSource() {
  return std::make_unique<TDesktopAppearanceSource>();
}

// Scans the text line by line for Key inside [Group]. Names are compared exactly, case included,
// and a group that occurs twice is read both times.
std::optional<std::string> KdeConfigValue(const std::string& Text, const std::string& Group,
                                          const std::string& Key) {
  std::istringstream lines(Text);
  std::string line;
  bool inGroup = false;
  std::optional<std::string> result;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // The whole line must match, so a nested group such as [General][Sub] ends General.
      inGroup = line == "[" + Group + "]";
      continue;
    }
    if (!inGroup) continue;
    // The first equals sign splits the line, so the value may contain more of them.
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string name = Trim(line.substr(0, eq));
    // KDE can append option flags to a key: "AccentColor[$e]" is compared as "AccentColor".
    if (const auto flags = name.find("[$"); flags != std::string::npos) name = Trim(name.substr(0, flags));
    if (name == Key) result = Trim(line.substr(eq + 1));  // the last one wins
  }
  return result;
}

// Takes "#rrggbb" or decimal "r,g,b" with an optional fourth number, which is checked but dropped
// as the result is opaque. "61,174,233" gives 0xFF3DAEE9.
std::optional<std::uint32_t> ParseKdeColor(const std::string& Text) {
  const std::string text = Trim(Text);
  if (!text.empty() && text[0] == '#') {
    PangoColor color;
    if (!pango_color_parse(&color, text.c_str())) return std::nullopt;
    return Opaque(color.red >> 8, color.green >> 8, color.blue >> 8);
  }
  unsigned parts[4];
  int count = 0;
  std::istringstream fields(text);
  std::string field;
  while (std::getline(fields, field, ',')) {
    field = Trim(field);
    // The count is tested before parts is written, so a fifth field cannot run past the array. At
    // most three digits reach stoi, which then cannot throw; 300 passes here and fails the next
    // test.
    if (count == 4 || field.empty() || field.size() > 3 ||
        !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    parts[count] = unsigned(std::stoi(field));
    if (parts[count] > 255) return std::nullopt;
    ++count;
  }
  // Empty text has no fields and ends here.
  if (count != 3 && count != 4) return std::nullopt;
  return Opaque(parts[0], parts[1], parts[2]);
}

// The name must match exactly, in lower case. An unknown one gives no value, and AccentColor goes
// on to KDE's setting.
std::optional<std::uint32_t> GnomeAccentColor(const std::string& Name) {
  static const struct {
    const char* Name;
    std::uint32_t Color;
  } colors[] = {
      {"blue", 0xFF3584E4},   {"teal", 0xFF2190A4},   {"green", 0xFF3A944A},
      {"yellow", 0xFFC88800}, {"orange", 0xFFED5B00}, {"red", 0xFFE62D42},
      {"pink", 0xFFD56199},   {"purple", 0xFF9141AC}, {"slate", 0xFF6F8396},
  };
  for (const auto& c : colors)
    if (Name == c.Name) return c.Color;
  return std::nullopt;
}

// Drops style and size: "Noto Sans Bold 11" gives "Noto Sans". The family belongs to the
// description, so it is copied into the result before that is freed.
std::string FontDescriptionFamily(const std::string& Description) {
  const std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> d(
      pango_font_description_from_string(Description.c_str()), &pango_font_description_free);
  const char* family = d ? pango_font_description_get_family(d.get()) : nullptr;
  return family ? family : "";
}

std::optional<std::string> DesktopInterfaceFontFamily() {
  std::string description;
  // A font name from the X settings ends the search, even if no family can be read from it.
  if (auto x = XSettings::ReadString("Gtk/FontName"); x && !x->empty()) {
    description = *x;
  } else if (const TGObjectPtr<GSettings> settings = OpenSettings(InterfaceSchema, "font-name")) {
    // The schema's default names no choice of this desktop's.
    if (const TGVariantPtr v{g_settings_get_user_value(settings.get(), "font-name")}) {
      if (const char* s = g_variant_get_string(v.get(), nullptr)) description = s;
    }
  }
  std::string family = FontDescriptionFamily(description);
  // Reached with an empty family when neither source named a font.
  if (family.empty()) return std::nullopt;
  return family;
}

bool IsDarkThemeName(const std::string& Name) {
  const std::string name = Lower(Trim(Name));
  // The length test wants something before the ending: "Adwaita-dark" and "Breeze:Dark" are dark,
  // while "-dark" alone and "Darkly" are not.
  return name.size() > 5 && (name.ends_with("-dark") || name.ends_with(":dark"));
}
