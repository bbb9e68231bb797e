// Owners of xkbcommon's reference-counted objects.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <memory>

// Deleters that let unique_ptr hold xkbcommon objects: each pointer owns one reference and gives
// it back when it goes, so a borrowed pointer needs its own reference first.
struct TXkbContextUnref {
  void operator()(xkb_context* P) const { xkb_context_unref(P); }
};
struct TXkbKeymapUnref {
  void operator()(xkb_keymap* P) const { xkb_keymap_unref(P); }
};
struct TXkbStateUnref {
  void operator()(xkb_state* P) const { xkb_state_unref(P); }
};
using TXkbContextPtr = std::unique_ptr<xkb_context, TXkbContextUnref>;
using TXkbKeymapPtr = std::unique_ptr<xkb_keymap, TXkbKeymapUnref>;
using TXkbStatePtr = std::unique_ptr<xkb_state, TXkbStateUnref>;
