// The lock keys: their on/off state from the X server's keyboard indicators, and a
// synthesised press and release that flips one of them.
#pragma once

#include <functional>
#include <memory>

enum class TLockKey { lkCaps, lkNum, lkScroll };

struct TLockKeyState {
  bool Caps = false;
  bool Num = false;
  bool Scroll = false;
  bool operator==(const TLockKeyState&) const = default;
};

class ILockKeySource {
public:
  virtual ~ILockKeySource() = default;
  // The current state; must not allocate.
  virtual TLockKeyState Read() = 0;
  // How often a reader must poll to see every change, in ms; 0 when the source announces
  // every change itself through OnChanged (the X server's indicator events).
  virtual unsigned PollInterval() const { return 200; }
  // Called when the source learns of a change by itself (an indicator event), so a
  // reader need not wait for its next poll.
  std::function<void()> OnChanged;
};

namespace Keyboard {

// The indicators "Caps Lock", "Num Lock" and "Scroll Lock" of the core keyboard. The
// server announces every change of them; the source keeps the last announced state, so a
// read is free. Without a display every key reads off.
std::unique_ptr<ILockKeySource> CreateLockKeySource();

// Presses and releases the key's keycode through XTest, which flips its lock. False when
// there is no display, no XTest, or no key bound to the lock.
bool ToggleLockKey(TLockKey Key);

}  // namespace Keyboard
