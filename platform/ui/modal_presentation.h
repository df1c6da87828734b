#pragma once
// A full-screen view presented modally: it rises from the bottom of the screen over everything
// the application shows, in a window of its own, and goes back down when dismissed. Presented
// views stack; dismissing takes the topmost away.
//
//   ui::presentModalView(albumPicker, true);
//   ...
//   ui::dismissModalView(true);

#include <functional>
#include <memory>

namespace ui {

class View;

inline constexpr double kModalPresentationDuration = 0.3;

// `completion` runs once the view is in place (after the rise when animated, on the main loop).
void presentModalView(const std::shared_ptr<View>& view, bool animated,
                      std::function<void()> completion = {});
// Takes the topmost presented view away; `completion` runs once it has gone.
void dismissModalView(bool animated, std::function<void()> completion = {});
// The topmost presented view, or nullptr.
std::shared_ptr<View> presentedModalView();

}  // namespace ui
