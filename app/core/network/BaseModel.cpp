#include "app/core/network/BaseModel.h"

QV_DEFINE_MODEL(BaseModel)

namespace {

BaseModel read(std::optional<base::Json> answer) {
  BaseModel envelope;
  if (!answer) return envelope;
  if (answer->is_object()) {
    envelope.returncode = 0;
    envelope.mapJson(*answer);
    // The mapper drops a null; this envelope hands the payload over as it came.
    envelope.result = base::member(*answer, "result");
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
