#pragma once
// An application-wide answer to every text field's canPerformAction, the platform's own fields
// included: an application that shows no edit menu unless a field asks for one installs it once.
// Subclasses that override canPerformAction keep their own answer.

#include <functional>

#include "platform/ui/text_input.h"

namespace ui {

class TextField;

using TextFieldEditActionPolicy = std::function<bool(const TextField& field, EditAction action)>;

// Replaces the platform's rules (editActionApplies); an empty policy restores them.
void setTextFieldEditActionPolicy(TextFieldEditActionPolicy policy);

}  // namespace ui
