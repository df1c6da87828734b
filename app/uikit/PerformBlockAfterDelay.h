#pragma once
// Running a block later on the main loop on behalf of an object.

#include <functional>
#include <memory>

namespace base {
class Object;
}

class PerformBlockAfterDelay {
 public:
  // Runs `block` after `delay` seconds; the receiver and the block live until then. Cancelled
  // with base::cancelPreviousPerformRequests(receiver address).
  static void performBlock(const std::shared_ptr<base::Object>& receiver,
                           std::function<void()> block, double delay);
  static void fireBlockAfterDelay(const std::function<void()>& block);
};
