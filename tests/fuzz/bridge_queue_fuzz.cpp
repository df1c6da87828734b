// The text of a page's command queue, read as the bridge reads it before running anything: a
// queue is taken only within the size cap, and every command taken writes back as JSON (which a
// value nested beyond the reader's depth could not, for want of stack).

#include <cstdlib>

#include "app/web/KZJavascriptBridge.h"
#include "platform/base/value.h"
#include "tests/fuzz/fuzz_target.h"

QV_FUZZ_TARGET(bridge_queue) {
  const auto text = qvfuzz::text(input);
  const auto commands = KZJavascriptBridge::readCommands(text);
  if (!commands) return;
  if (text.size() > KZJavascriptBridge::kMaxQueueBytes) std::abort();
  for (const auto& command : *commands) (void)base::dumpJson(command.toJson());
}
