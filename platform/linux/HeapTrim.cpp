#include "platform/linux/HeapTrim.h"

#include <glib.h>
#include <malloc.h>

namespace {

unsigned gPending = 0;

}  // namespace

void HeapTrim::WhenIdle() {
  if (gPending) return;
  // Low priority: the form frees its back buffer and controls after its window.
  gPending = g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer) -> gboolean {
        gPending = 0;
        malloc_trim(0);  // returns whether anything was given back: nothing to report
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
}
