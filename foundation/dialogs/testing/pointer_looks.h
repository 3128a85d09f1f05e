// The platform's own services, counting the product's looks at the pointer
// and at the left button: a loop that follows the mouse by reading them,
// without taking messages, has taken a move once it has read the pointer
// again (see InputSteps), and waits for a press once it reads the button.
// Tests that script other answers derive from it.
#pragma once

#include <atomic>

#include "foundation/scripted_system.h"
#include "foundation/system.h"
#include "foundation/system_services.h"

class PointerLookCounter : public PlatformServicesForwarder {
 public:
  WinPoint CursorPosition() override {
    ++looks;
    return PlatformServicesForwarder::CursorPosition();
  }
  bool AsyncKeyDown(int key) override {
    if (key == kVirtualKeyLeftButton) ++buttonLooks;
    return PlatformServicesForwarder::AsyncKeyDown(key);
  }
  std::atomic<unsigned> looks{0};
  std::atomic<unsigned> buttonLooks{0};
};

// Counting for the lifetime of a test scope.
class ScopedPointerLooks {
 public:
  ScopedPointerLooks() { InstallSystemServices(&counter_); }
  ~ScopedPointerLooks() { InstallSystemServices(nullptr); }
  const std::atomic<unsigned>* looks() const { return &counter_.looks; }

 private:
  PointerLookCounter counter_;
};
