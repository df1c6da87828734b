#pragma once
// The identity card ("上传身份证", an individual broker, opened by the registration with "person")
// or, for a company without a business licence, the signed lease agreement and the identity card
// ("上传租赁协议", opened from the licence upload). Opened by name with "dealerid", "companytype",
// "companytypeName", "person" and the registration-done page as "successView". Acceptance ends
// the registration road; leaving ends it too for a broker, and only goes back to the licence
// upload from the lease agreement.

#include <memory>
#include <string>

#include "app/core/network/APIHelper.h"
#include "app/photos/TQUploadPhotosView.h"
#include "app/shop/CredentialFormParts.h"
#include "app/uikit/TQView.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"

class PhotoSourcePanel;
class TQTopBar;
namespace ui {
class ScrollView;
}

class TQUploadAgreemenView : public TQView,
                             public TQUploadPhotosViewDelegate,
                             public ui::TextFieldDelegate {
  QV_CLASS(TQUploadAgreemenView, TQView)

 public:
  static constexpr int kLeaseTag = 15;
  static constexpr int kIdentityTag = 10;

  static std::shared_ptr<TQUploadAgreemenView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQUploadAgreemenView>(frame);
  }
  // Built when first shown, in the mode the opener handed.
  void viewdidLoad() override;

  // 15 or 18 digits, or 17 and a final "X" or "x".
  static bool isIdentityNumber(const std::string& number);

  void onClickBackBtn();
  void onClickSureButton();

  bool isPerson() const { return isPerson_; }
  const credential_form::RegistrationRoad& road() const { return road_; }
  int submitcount() const { return submitcount_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::ScrollView>& vScroll() const { return vScroll_; }
  const std::shared_ptr<TQUploadPhotosView>& agreemengPhotoView() const {
    return agreemengPhotoView_;
  }
  const std::shared_ptr<TQUploadPhotosView>& idPhotoView() const { return idPhotoView_; }
  const std::shared_ptr<ui::View>& listView() const { return listView_; }
  const credential_form::KeyboardRider& keyboard() const { return *keyboard_; }

  // TQUploadPhotosViewDelegate
  void onClickChoosePhotoButton(TQUploadPhotosView& strip) override;

 private:
  void initView();
  std::optional<std::string> checkFailure() const;

  bool built_ = false;
  bool isPerson_ = false;
  credential_form::RegistrationRoad road_;
  int submitcount_ = 0;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> vScroll_;
  std::shared_ptr<TQUploadPhotosView> agreemengPhotoView_;
  std::shared_ptr<TQUploadPhotosView> idPhotoView_;
  std::shared_ptr<ui::View> listView_;
  std::shared_ptr<PhotoSourcePanel> panel_;
  std::unique_ptr<credential_form::KeyboardRider> keyboard_;
  APIHelper::Ptr apiHelper_;
};
