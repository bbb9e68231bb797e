// Owner of an xcb-xrm resource database.
#pragma once

#include <xcb/xcb_xrm.h>

#include <memory>

struct TXrmDatabaseFree {
  void operator()(xcb_xrm_database_t* P) const { xcb_xrm_database_free(P); }
};
using TXrmDatabasePtr = std::unique_ptr<xcb_xrm_database_t, TXrmDatabaseFree>;
