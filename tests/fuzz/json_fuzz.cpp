// JSON as servers send it, and the lenient readings of its values (numbers as text and back).

#include "platform/base/value.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

void readLeniently(const base::Json& value, int depth) {
  (void)base::integerValue(value);
  (void)base::intValue(value);
  (void)base::doubleValue(value);
  (void)base::boolValue(value);
  (void)base::stringValue(value);
  if (depth == 0 || !value.is_structured()) return;
  for (const auto& element : value) readLeniently(element, depth - 1);
}

}  // namespace

QV_FUZZ_TARGET(json) {
  const std::string_view text = qvfuzz::text(input);
  (void)base::integerValueOfText(text);
  (void)base::doubleValueOfText(text);
  (void)base::boolValueOfText(text);
  auto parsed = base::parseJson(input);
  if (!parsed) return;
  readLeniently(*parsed, 8);
  (void)base::valueAtKeyPath(*parsed, "result.list.0.id");
  // What we write we must read back as the same value.
  auto again = base::parseJson(base::dumpJson(*parsed));
  if (!again || *again != *parsed) __builtin_trap();
}
