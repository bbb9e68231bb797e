// Ownership of the replies xcb allocates with malloc.
#pragma once

#include <cstdlib>
#include <memory>

template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
TReply<T> Reply(T* P) {
  return TReply<T>(P, &std::free);
}
