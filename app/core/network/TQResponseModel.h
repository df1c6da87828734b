#pragma once
// The answer envelope of the class-based request path. Same fields as BaseModel; an answer
// without envelope reads as -1 here.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/value.h"

struct TQResponseModel {
  static constexpr std::int64_t kNoEnvelope = -1;

  std::int64_t returncode = 0;
  std::optional<std::string> message;
  base::Json result = base::absent();

  // Reads an already decoded answer (absent when the decoder made no JSON of it). -1 when it is
  // not a JSON object, or holds neither a "result" nor a "returncode" member; a null "result"
  // counts as none.
  static TQResponseModel initWithAnswer(const base::Json& answer);
};
