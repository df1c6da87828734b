#pragma once
// A full-screen view presented modally over everything the application shows, in a window of its
// own. By default it rises from the bottom and goes back down when dismissed, and what lies below
// is hidden (the window is black where the view is clear); presented over the current context,
// what lies below stays visible through the view's clear parts, and a cross-dissolve fades the
// view in and out where it stands. Presented views stack; dismissing takes the topmost away.
//
//   ui::presentModalView(albumPicker, true);
//   ui::presentModalView(panel, true, {}, {ui::ModalPresentationStyle::OverCurrentContext,
//                                          ui::ModalTransitionStyle::CrossDissolve});
//   ...
//   ui::dismissModalView(true);

#include <functional>
#include <memory>

namespace ui {

class View;

inline constexpr double kModalPresentationDuration = 0.3;

enum class ModalPresentationStyle { FullScreen, OverCurrentContext };
enum class ModalTransitionStyle { CoverVertical, CrossDissolve };

struct ModalPresentation {
  ModalPresentationStyle style = ModalPresentationStyle::FullScreen;
  ModalTransitionStyle transition = ModalTransitionStyle::CoverVertical;
};

// `completion` runs once the view is in place (after the transition when animated, on the main
// loop).
void presentModalView(const std::shared_ptr<View>& view, bool animated,
                      std::function<void()> completion = {}, ModalPresentation how = {});
// Takes the topmost presented view away with the transition it came with; `completion` runs once
// it has gone.
void dismissModalView(bool animated, std::function<void()> completion = {});
// The topmost presented view, or nullptr.
std::shared_ptr<View> presentedModalView();

}  // namespace ui
