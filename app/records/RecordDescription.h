#pragma once
// The debugging text of a record: "key : value" and a line break per listed field, in the given
// order, values in their text form and "(null)" for a field without one.

#include <initializer_list>
#include <string>
#include <string_view>

namespace base {
class Model;
}

namespace records {

std::string describeFields(const base::Model& model, std::initializer_list<std::string_view> keys);
// The same with each line's label written as it stands ("key: " or "key : ") before the value.
struct LabelledField {
  std::string_view label;
  std::string_view key;
};
std::string describeLabelledFields(const base::Model& model,
                                   std::initializer_list<LabelledField> fields);
// The same for every field the record archives, in archive order, under its archive key.
std::string describeArchivedFields(const base::Model& model);

}  // namespace records
