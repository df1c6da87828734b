#pragma once
// The sheet both sale-car forms slide up when a photo strip asks for a photo: "拍照" (tag 0) and
// "从相册选择" (tag 1) side by side over a full-width "取消", over a dimmed backdrop. The form
// wires the buttons and the backdrop's tap.
//
//   auto panel = sale_photo_source::makePanel(width);
//   panel.camera->addTarget(weakSelf(), &Form::onClickGetPhotoBtn,
//   ui::ControlEvent::TouchUpInside);

#include <memory>

namespace ui {
class Button;
class Control;
class View;
struct Rect;
}  // namespace ui

namespace sale_photo_source {

inline constexpr double kPanelHeight = 140;

struct Panel {
  std::shared_ptr<ui::View> view;  // 140 high, white, at (0, 0)
  std::shared_ptr<ui::Button> camera;
  std::shared_ptr<ui::Button> album;
  std::shared_ptr<ui::Button> cancel;
};

Panel makePanel(double width);

// The clear backdrop (tag 12908765) a sheet slides over, added to `form`; the form wires its tap.
inline constexpr int kBackdropTag = 12908765;
std::shared_ptr<ui::Control> addBackdrop(ui::View& form, const ui::Rect& frame);
// Puts `sheet`, `height` high, just below the backdrop's bottom and slides it up over 0.3 s while
// the backdrop dims to 60 % black.
void slideUp(ui::Control& backdrop, const std::shared_ptr<ui::View>& sheet, double height);
// Slides the sheet down over 0.2 s, then removes it (kept for the next time) and the backdrop;
// nothing when `form` shows no backdrop.
void slideDown(ui::View& form, const std::shared_ptr<ui::View>& sheet);

}  // namespace sale_photo_source
