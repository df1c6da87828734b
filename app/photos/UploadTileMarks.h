#pragma once
// What both upload tiles lay over their photo button, none of it taking touches: the failure
// look (a black layer at 0.45, the red exclamation mark and a red retry label under it) and the
// progress overlay (a veil whose ring opens as the bytes go out, a red mark at −1).

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
class ProgressRingView;
class View;
}  // namespace ui

class UploadTileMarks {
 public:
  // Builds the marks inside `button`, all hidden.
  explicit UploadTileMarks(ui::Button& button);

  // Shows a photo as the button's image, scaled to fill the button when it is larger (a smaller
  // picture, such as an icon, keeps its size in the middle).
  static void showPhoto(ui::Button& button, const std::shared_ptr<ui::Image>& photo);

  // Hides the failure look and the overlay: the first step of setting any state.
  void hideAll();
  // The failure look with `retryText`; the hidden overlay is set to its failure mark.
  void showFailure(const std::string& retryText);
  // The overlay at 0 with its starting animation.
  void startProgress();
  // The overlay for a running transfer.
  void showProgress();
  // Bytes sent (or received) so far of those expected.
  void setProgress(std::int64_t done, std::int64_t expected);
  // The overlay at 1 with its finishing animation.
  void finishProgress();

  std::shared_ptr<ui::View> vFail;
  std::shared_ptr<ui::ImageView> ivUploadFail;
  std::shared_ptr<ui::Label> labUploadFail;
  std::shared_ptr<ui::ProgressRingView> vProgress;
};
