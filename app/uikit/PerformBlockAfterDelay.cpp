/*
 * Queues a block under the receiver's address; the queued lambda shares ownership of the receiver,
 * so that address stays valid while it waits.
 */
#include "app/uikit/PerformBlockAfterDelay.h"

#include "platform/base/object.h"
#include "platform/base/timer.h"

void PerformBlockAfterDelay::performBlock(const std::shared_ptr<base::Object>& receiver,
                                          std::function<void()> block, double delay) {
  // A null receiver or an empty block schedules nothing.
  if (!receiver || !block) return;
  base::performAfterDelay(
      static_cast<const void*>(receiver.get()), delay,
      [receiver, block = std::move(block)] { fireBlockAfterDelay(block); }, "fireBlockAfterDelay:");
}

void PerformBlockAfterDelay::fireBlockAfterDelay(const std::function<void()>& block) {
  if (block) block();
}
