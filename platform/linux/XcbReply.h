// Ownership of what xcb and its helper libraries allocate with malloc: replies, events,
// resource strings.
#pragma once

#include <cstdlib>
#include <memory>

template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
TReply<T> Reply(T* P) {
  return TReply<T>(P, &std::free);
}
