// XML and binary property lists, and writing back what was read.

#include "platform/base/property_list.h"
#include "platform/base/value.h"
#include "tests/fuzz/fuzz_target.h"

QV_FUZZ_TARGET(property_list) {
  auto value = base::readPropertyList(input);
  if (!value) return;
  for (auto format : {base::PropertyListFormat::Xml, base::PropertyListFormat::Binary}) {
    auto written = base::writePropertyList(*value, format);
    if (!written) continue;
    // A list we wrote reads back.
    if (!base::readPropertyList(*written)) __builtin_trap();
  }
}
