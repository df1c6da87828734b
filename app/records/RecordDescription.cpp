/*
 * Builds debugging text by looking fields up by name at run time; the three variants differ only
 * in where labels and keys come from, and share one helper for nulls and line breaks.
 */
#include "app/records/RecordDescription.h"

#include "platform/base/model.h"
#include "platform/base/value.h"

namespace records {

namespace {

void appendLine(std::string& text, std::string_view label, const base::Json& value) {
  text.append(label);
  text += base::isAbsentOrNull(value) ? "(null)" : base::stringValue(value);
  text += "\n";
}

}  // namespace

std::string describeFields(const base::Model& model, std::initializer_list<std::string_view> keys) {
  std::string text;
  for (auto key : keys) appendLine(text, std::string(key) + " : ", model.valueForKey(key));
  return text;
}

std::string describeLabelledFields(const base::Model& model,
                                   std::initializer_list<LabelledField> fields) {
  std::string text;
  for (const auto& field : fields) appendLine(text, field.label, model.valueForKey(field.key));
  return text;
}

// Values are looked up by field name but labelled by archive key: the salesdescription of
// SalesPersonModel appears as "description : ".
std::string describeArchivedFields(const base::Model& model) {
  std::string text;
  for (const auto* field : model.modelInfo().fields()) {
    if (field->archived)
      appendLine(text, field->archiveKey + " : ", model.valueForKey(field->name));
  }
  return text;
}

}  // namespace records
