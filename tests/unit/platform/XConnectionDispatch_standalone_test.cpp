// X event handlers: what a handler may do to the list while an event is handled, and
// that handing an event out allocates nothing (operator new is counted).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/linux/XConnection.h"

namespace {
long gNews = 0;
}  // namespace

void* operator new(std::size_t N) {
  ++gNews;
  if (void* P = std::malloc(N ? N : 1)) return P;
  throw std::bad_alloc();
}
void operator delete(void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }

namespace {

xcb_generic_event_t Event(std::uint8_t Type) {
  xcb_generic_event_t E{};
  E.response_type = Type;
  return E;
}

}  // namespace

TEST(XConnectionDispatch, HandlersChangingTheListMeanwhile) {
  std::vector<std::string> Calls;
  int Second = 0, Added = 0;
  int Self = 0;
  const int First = XConnection::AddEventHandler([&](const xcb_generic_event_t& E) {
    Calls.push_back("first " + std::to_string(E.response_type));
    if (E.response_type == 1) {
      XConnection::RemoveEventHandler(Second);  // removed before its turn: not called
      Added = XConnection::AddEventHandler([&](const xcb_generic_event_t& E2) {
        Calls.push_back("added " + std::to_string(E2.response_type));
      });
    }
  });
  Second = XConnection::AddEventHandler([&](const xcb_generic_event_t&) { Calls.push_back("second"); });
  Self = XConnection::AddEventHandler([&](const xcb_generic_event_t& E) {
    Calls.push_back("self " + std::to_string(E.response_type));
    XConnection::RemoveEventHandler(Self);  // the running handler removes itself
  });

  XConnection::Dispatch(Event(1));
  XConnection::Dispatch(Event(2));
  EXPECT_EQ(Calls, (std::vector<std::string>{"first 1", "self 1", "first 2", "added 2"}));

  XConnection::RemoveEventHandler(First);
  XConnection::RemoveEventHandler(Added);
  Calls.clear();
  XConnection::Dispatch(Event(3));
  EXPECT_TRUE(Calls.empty());
}

TEST(XConnectionDispatch, AnEventIsHandedOutWithoutAllocating) {
  // Captures too large for std::function's own storage, as real handlers have.
  int Seen = 0;
  const std::string Tag = "a capture longer than the small-object buffer";
  long A = 1, B = 2, C = 3;
  const int H1 = XConnection::AddEventHandler([&Seen, A, B, C](const xcb_generic_event_t&) { Seen += int(A + B + C); });
  const int H2 = XConnection::AddEventHandler([&Seen, Tag](const xcb_generic_event_t&) { Seen += int(Tag.size() > 0); });
  const long Before = gNews;
  for (int I = 0; I < 100; ++I) XConnection::Dispatch(Event(7));
  EXPECT_EQ(gNews - Before, 0);
  EXPECT_EQ(Seen, 700);
  XConnection::RemoveEventHandler(H1);
  XConnection::RemoveEventHandler(H2);
}
