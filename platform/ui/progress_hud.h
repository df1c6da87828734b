#pragma once
// The progress overlay of the phone's ready-made kind: one shared panel in the middle of the screen
// (of what the keyboard leaves free) with a spinner, a progress ring, or a success, error or info
// image, and a status text below. It fades in and out. Success, error, info and image overlays go
// away by themselves after a time that grows with the text (never less than the minimum dismiss
// time); spinners and progress stay until dismissed. With a mask type other than None a backdrop
// (clear, dimming black or a gradient) covers the screen and takes every touch; with None touches
// go through. An overlay keeps the mask it was shown with until the next show, whatever the
// defaults say meanwhile.
//
//   ui::ProgressHUD::setDefaultStyle(ui::ProgressHUDStyle::Dark);
//   ui::ProgressHUD::showWithStatus("加载中");
//   ...
//   ui::ProgressHUD::showSuccessWithStatus("保存成功");

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/geometry.h"

namespace ui {

class Image;
class View;

enum class ProgressHUDStyle { Light, Dark };
enum class ProgressHUDMaskType { None, Clear, Black, Gradient };
// What the panel shows above its text.
enum class ProgressHUDContent { Spinner, Progress, Image };

class ProgressHUD {
 public:
  static void show();
  static void showWithStatus(std::optional<std::string> status);
  // `progress` 0–1 on the ring.
  static void showProgress(double progress, std::optional<std::string> status = std::nullopt);
  static void showSuccessWithStatus(std::optional<std::string> status);
  static void showErrorWithStatus(std::optional<std::string> status);
  static void showInfoWithStatus(std::optional<std::string> status);
  static void showImage(std::shared_ptr<Image> image, std::optional<std::string> status);
  // Replaces the text of what shows.
  static void setStatus(std::optional<std::string> status);
  static void dismiss();
  static void dismissWithDelay(double seconds);

  static bool isVisible();
  static std::optional<std::string> status();
  static ProgressHUDContent content();
  // The panel while it shows (for tests and the view driver).
  static std::shared_ptr<View> panel();
  // How long a text keeps an image overlay up: 0.06 s a character plus half a second, within the
  // minimum and maximum dismiss times.
  static double displayDurationForString(const std::string& text);

  // ---- Defaults, applied to the next overlay shown ----
  static void setDefaultStyle(ProgressHUDStyle style);
  static void setDefaultMaskType(ProgressHUDMaskType mask);
  static void setMinimumDismissTimeInterval(double seconds);
  static void setMaximumDismissTimeInterval(double seconds);
  static void setFadeInAnimationDuration(double seconds);
  static void setFadeOutAnimationDuration(double seconds);
  static void setFont(const Font& font);
  static void setMinimumSize(const Size& size);
  // Absent restores the drawn default.
  static void setSuccessImage(std::shared_ptr<Image> image);
  static void setErrorImage(std::shared_ptr<Image> image);
  static void setInfoImage(std::shared_ptr<Image> image);
  // The panel's fill and the Black mask's backdrop; absent restores the style's (80 % black or
  // light grey) and 50 % black.
  static void setPanelColor(std::optional<Color> color);
  static void setBackdropColor(std::optional<Color> color);
  // Runs on a tap anywhere on the overlay while it shows and takes touches (a mask other than
  // None); kept for every later overlay until replaced. Empty removes it.
  static void setTapHandler(std::function<void()> handler);
  // Back to the defaults the overlay starts with.
  static void resetDefaults();
};

}  // namespace ui
