#include "app/records/RecordDescription.h"

#include "platform/base/model.h"
#include "platform/base/value.h"

namespace records {

std::string describeFields(const base::Model& model, std::initializer_list<std::string_view> keys) {
  std::string text;
  for (auto key : keys) {
    const base::Json value = model.valueForKey(key);
    text.append(key).append(" : ");
    text += base::isAbsentOrNull(value) ? "(null)" : base::stringValue(value);
    text += "\n";
  }
  return text;
}

}  // namespace records
