#pragma once
// The answer envelope of the class-based request path. Same fields as BaseModel; an answer
// without envelope reads as -1 here.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQResponseModel : base::Model {
  QV_MODEL(TQResponseModel, base::Model)

  static constexpr std::int64_t kNoEnvelope = -1;

  QV_FIELD(std::int64_t, returncode);
  QV_FIELD(std::optional<std::string>, message);
  QV_FIELD(base::Json, result) = base::absent();  // a null "result" maps to none

  // Reads an already decoded answer (absent when the decoder made no JSON of it): the members of
  // an object mapped by name. -1 when it is no JSON object, or holds neither a "result" nor a
  // "returncode" member.
  static TQResponseModel initWithAnswer(const base::Json& answer);
};
