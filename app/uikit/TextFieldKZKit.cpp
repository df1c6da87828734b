/*
 * Keeps each field's switch as a string associated with the field and answers the platform's
 * edit-action question from it, so a field that was never set and one that stores "0" refuse
 * alike.
 */
#include "app/uikit/TextFieldKZKit.h"

#include <string>

#include "platform/base/associated_values.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_field_edit_policy.h"

namespace {

// Only the address matters, as the key; the value is never read.
const char kEnableEditMenuKey = 0;

// Every edit command follows the field's switch, whatever the platform would allow.
[[maybe_unused]] const bool kEditMenuRuleInstalled = [] {
  ui::setTextFieldEditActionPolicy([](const ui::TextField& field, ui::EditAction) {
    return TextFieldKZKit::enableEditMenu(field);
  });
  return true;
}();

}  // namespace

void TextFieldKZKit::setEnableEditMenu(ui::TextField& field, bool enable) {
  base::setAssociatedValue(field, &kEnableEditMenuKey, std::string(enable ? "1" : "0"));
}

bool TextFieldKZKit::enableEditMenu(const ui::TextField& field) {
  const auto* flag = base::associatedValue<std::string>(field, &kEnableEditMenuKey);
  return flag && *flag == "1";
}
