#pragma once
// How the distribution forms make room for the keyboard inside their scroll view: the bottom
// insets follow the keyboard, and a focused field that would end less than 88 points above it is
// scrolled up by the difference. Called inside CloseKeyboardButton's animation.

namespace ui {
class ScrollView;
class View;
}  // namespace ui

namespace form_keyboard {

void follow(ui::ScrollView& scroll, double keyboardHeight, ui::View* responder);

}  // namespace form_keyboard
