#pragma once
// The application's text fields show no copy, paste or select menu unless a screen switches it
// on for a field (the login screen does for its account field). Linking the UI kit installs the
// rule for every text field, the platform's own included.

namespace ui {
class TextField;
}

class TextFieldKZKit {
 public:
  static void setEnableEditMenu(ui::TextField& field, bool enable);
  // NO when never set.
  static bool enableEditMenu(const ui::TextField& field);
};
