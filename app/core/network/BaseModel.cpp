#include "app/core/network/BaseModel.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/base/value.h"

QV_DEFINE_MODEL(BaseModel)

namespace {

BaseModel read(std::optional<base::Json> answer) {
  BaseModel envelope;
  if (!answer) return envelope;
  if (answer->is_object()) {
    envelope.returncode = 0;
    // The payload is moved out before mapping, never copied (it can be large); the mapper would
    // drop a null, and this envelope hands the payload over as it came.
    base::Json result = base::absent();
    if (auto it = answer->find("result"); it != answer->end()) {
      result = std::move(*it);
      answer->erase(it);
    }
    envelope.mapJson(*answer);
    envelope.result = std::move(result);
  } else if (answer->is_array()) {
    envelope.result = std::move(*answer);
  }
  return envelope;
}

}  // namespace

BaseModel BaseModel::initWithData(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return BaseModel();
  return read(base::parseJson(bytes));
}

BaseModel BaseModel::initWithData(std::string_view bytes) {
  if (bytes.empty()) return BaseModel();
  return read(base::parseJson(bytes));
}
