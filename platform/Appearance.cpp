/*
 * Holds the process's one appearance source, created through the platform backend on first
 * request.
 */
#include "platform/Appearance.h"

#include "platform/Backend.h"

namespace {

std::unique_ptr<IAppearanceSource> gSource;

}  // namespace

namespace Appearance {

IAppearanceSource& Source() {
  if (!gSource) gSource = PlatformBackend().CreateAppearanceSource();
  return *gSource;
}

std::unique_ptr<IAppearanceSource> SetSource(std::unique_ptr<IAppearanceSource> Source) {
  // Null when no source has been created or installed yet.
  std::unique_ptr<IAppearanceSource> old = std::move(gSource);
  gSource = std::move(Source);
  return old;
}

}  // namespace Appearance
