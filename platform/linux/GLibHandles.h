// Owners of GLib's reference-counted and allocated handles, and the one way a dropped
// GError is reported.
#pragma once

#include <gio/gio.h>

#include <memory>

struct TGObjectUnref {
  void operator()(gpointer Object) const { g_object_unref(Object); }
};
template <class T>
using TGObjectPtr = std::unique_ptr<T, TGObjectUnref>;

struct TGVariantUnref {
  void operator()(GVariant* Value) const { g_variant_unref(Value); }
};
using TGVariantPtr = std::unique_ptr<GVariant, TGVariantUnref>;

struct TGErrorFree {
  void operator()(GError* Error) const { g_error_free(Error); }
};
using TGErrorPtr = std::unique_ptr<GError, TGErrorFree>;

struct TGFree {
  void operator()(gpointer Memory) const { g_free(Memory); }
};
using TGCharPtr = std::unique_ptr<gchar, TGFree>;

struct TGSettingsSchemaUnref {
  void operator()(GSettingsSchema* P) const { g_settings_schema_unref(P); }
  void operator()(GSettingsSchemaKey* P) const { g_settings_schema_key_unref(P); }
};
using TGSettingsSchemaPtr = std::unique_ptr<GSettingsSchema, TGSettingsSchemaUnref>;
using TGSettingsSchemaKeyPtr = std::unique_ptr<GSettingsSchemaKey, TGSettingsSchemaUnref>;

struct TGKeyFileFree {
  void operator()(GKeyFile* P) const { g_key_file_free(P); }
};
using TGKeyFilePtr = std::unique_ptr<GKeyFile, TGKeyFileFree>;

#include "platform/Log.h"

// Logs "<what failed>: <the error's message>" at Level and clears Error (nothing when it
// is null). What is a printf format saying what failed and with which file, bus name or
// window. Errors that are an expected answer (no such key, nobody listening) go to debug.
void LogGError(TLogLevel Level, GError*& Error, const char* What, ...) __attribute__((format(printf, 3, 4)));
