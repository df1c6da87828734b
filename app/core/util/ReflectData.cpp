#include "app/core/util/ReflectData.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/base/model.h"

namespace {

// A text that reads whole as a decimal number, as a number formatter would take it.
std::optional<double> numberFromText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.c_str();
  char* end = nullptr;
  double value = std::strtod(begin, &end);
  if (end != begin + text.size()) return std::nullopt;
  return value;
}

// An optional number field: empty on a fresh record, and a text given to it comes back a number.
// `probe` is a fresh record of the class; each field is probed once.
bool isOptionalNumberField(base::Model& probe, const base::FieldInfo& field) {
  if (!base::isAbsent(field.ops->toJson(probe))) return false;
  if (!field.ops->fromJson(probe, base::Json("1"))) return false;
  return field.ops->toJson(probe).is_number();
}

}  // namespace

bool reflectDataFromOtherObject(const base::Json& dictionary, base::Model& instance) {
  if (!dictionary.is_object()) return true;
  std::shared_ptr<base::Model> probe;
  for (const base::FieldInfo& field : instance.modelInfo().ownFields()) {
    auto found = dictionary.find(field.name);
    if (found == dictionary.end() || found->is_null()) continue;
    const base::Json& value = *found;
    if (value.is_object() || value.is_array()) {
      instance.setValueForKey(field.name, value);
      continue;
    }
    if (!probe) probe = instance.modelInfo().create();
    if (!isOptionalNumberField(*probe, field)) {
      instance.setValueForKey(field.name, value);
    } else if (value.is_number()) {
      instance.setValueForKey(field.name, value);
    } else if (value.is_string()) {
      auto number = numberFromText(value.get_ref<const std::string&>());
      instance.setValueForKey(field.name, number ? base::Json(*number) : base::Json());
    }
  }
  return true;
}
