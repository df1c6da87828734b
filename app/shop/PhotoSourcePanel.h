#pragma once
// The photo source panel of the shop's upload forms: when a strip's add button asks for a
// picture, the form dims and slides up "拍照" / "从相册选择" over "取消" (the sale-car forms' sheet
// with the buttons' picture set above the title). A choice goes to the strip the form's policy
// names and closes the panel; the dimmed area or "取消" closes it, calls no strip and forgets the
// strip that asked. Every call of setShowChoosePhotoView toggles the panel, whatever its argument.
// The sheet is built at the first opening and kept; the dimming layer is made at each.
//
//   panel_ = PhotoSourcePanel::create(*this, {.choiceEvent = "mineManagePicClick",
//                                             .confirmOffWifi = true});
//   void Form::onClickChoosePhotoButton(TQUploadPhotosView& strip) {
//     panel_->onClickChoosePhotoButton(strip);
//   }

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/object.h"

class TQUploadPhotosView;
namespace ui {
class Button;
class Control;
class View;
}  // namespace ui

class PhotoSourcePanel : public base::Object {
  QV_CLASS(PhotoSourcePanel, base::Object)

 public:
  static constexpr const char* kWifiQuestion = "非Wifi网络下会消耗较多的流量，是否确认？";

  // What differs between the forms that show the panel.
  struct Policy {
    // Sent with {"type": "拍照"} or {"type": "相册"} when a source is chosen; none sends nothing.
    std::optional<std::string> choiceEvent;
    // Off Wi-Fi the form asks before the panel opens.
    bool confirmOffWifi = false;
    // The strip that gets the choice, from the strip that asked and the tag it had; empty: the
    // strip that asked.
    std::function<std::shared_ptr<TQUploadPhotosView>(
        const std::shared_ptr<TQUploadPhotosView>& asked, int tag)>
        target;
  };

  // The panel of `host`, held weakly (the host holds the panel).
  static std::shared_ptr<PhotoSourcePanel> create(ui::View& host, Policy policy);
  PhotoSourcePanel(std::weak_ptr<ui::View> host, Policy policy);

  // The strip's request: remembers its tag, asks off Wi-Fi when the policy says so, then opens.
  void onClickChoosePhotoButton(TQUploadPhotosView& strip);
  // Remembers `strip` (none forgets it) and opens the panel when closed, closes it when open.
  void setShowChoosePhotoView(const std::shared_ptr<TQUploadPhotosView>& strip);
  // The camera (tag 0) or album (tag 1) button.
  void onClickGetPhotoBtn(ui::Control& button);
  // The dimmed area and "取消".
  void onClickCloseChooseViewControl();

  bool isShowChooseView() const { return isShowChooseView_; }
  const std::shared_ptr<ui::View>& vChoosePhoto() const { return vChoosePhoto_; }
  const std::shared_ptr<ui::View>& vChoosePhotoBtn() const { return vChoosePhotoBtn_; }
  std::shared_ptr<TQUploadPhotosView> currentPhotosView() const {
    return currentPhotosView_.lock();
  }
  int clickUploadPhotosTag() const { return clickUploadPhotosTag_; }

 private:
  void buildSheet(double width);

  std::weak_ptr<ui::View> host_;
  Policy policy_;
  bool isShowChooseView_ = false;
  std::shared_ptr<ui::View> vChoosePhoto_;
  std::shared_ptr<ui::View> vChoosePhotoBtn_;
  std::weak_ptr<TQUploadPhotosView> currentPhotosView_;
  int clickUploadPhotosTag_ = 0;
};
