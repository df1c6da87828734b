#pragma once
// The answer envelope of the per-request client: every answer of the listing platform's API is one
// JSON object with "returncode", "message" and "result".

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/model.h"

struct BaseModel : base::Model {
  QV_MODEL(BaseModel, base::Model)

  // The code of an answer that held no envelope: empty, not JSON, or a JSON array.
  static constexpr std::int64_t kNoEnvelope = std::numeric_limits<std::int64_t>::max();

  // 0 success, 2049005 sign-in expired, anything else a failure the server reports.
  QV_FIELD(std::int64_t, returncode) = kNoEnvelope;
  // Text for the user that goes with the code.
  QV_FIELD(std::optional<std::string>, message);
  // The payload: any JSON value, null included; absent when the answer had none.
  QV_FIELD(base::Json, result) = base::absent();

  // Reads raw answer bytes; never fails. An object fills the three fields (a missing or
  // non-numeric "returncode" reads as 0), an array becomes `result`, anything else keeps the
  // defaults.
  static BaseModel initWithData(std::span<const std::uint8_t> bytes);
  static BaseModel initWithData(std::string_view bytes);
};
