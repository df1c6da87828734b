// Percent-encoded texts from addresses and app-scheme links.

#include "platform/base/text.h"
#include "tests/fuzz/fuzz_target.h"

QV_FUZZ_TARGET(percent_decoding) {
  const std::string_view text = qvfuzz::text(input);
  (void)base::percentDecode(text);
  // Any bytes encode to a text that decodes to them again when they are UTF-8.
  auto back = base::percentDecode(base::percentEncode(text));
  if (back && *back != text) __builtin_trap();
}
