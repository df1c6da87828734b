#pragma once
// What the notice list and its detail read alike from a notice record as the server sent it.

#include <optional>
#include <string>

#include "app/core/util/KZCore.h"
#include "platform/base/value.h"
#include "platform/ui/color.h"

namespace sys_noti_texts {

// The grey of read notices and of secondary texts.
inline const ui::Color kGrey = ui::Color::fromRGB(141, 142, 144);

// "state" 0 is unread; any other value, or none, is read.
inline bool isUnread(const base::Json& notice) {
  const base::Json& state = base::member(notice, "state");
  return !base::isAbsentOrNull(state) && base::integerValue(state) == 0;
}

// The body with its markup removed.
inline std::string plainBody(const base::Json& notice) {
  const base::Json& body = base::member(notice, "sysmessages");
  return KZCore::trimHTMLtags(base::isAbsentOrNull(body) ? std::nullopt
                                                         : std::optional(base::stringValue(body)));
}

}  // namespace sys_noti_texts
