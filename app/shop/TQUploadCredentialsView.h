#pragma once
// "上传营业执照": the business licence, its number and inspection date, the legal representative and
// the organisation-code photos a newly registered company sends for review. The registration
// opens it by name with "dealerid", "companytype", "companytypeName" and itself as
// "successView"; acceptance or leaving ends the registration road. The bottom row switches to
// the lease agreement (TQUploadAgreemenView) for a company without a licence.

#include <memory>
#include <string>

#include "app/core/network/APIHelper.h"
#include "app/photos/TQUploadPhotosView.h"
#include "app/shop/CredentialFormParts.h"
#include "app/uikit/TQView.h"
#include "app/uikit/UISelectorView.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"

class PhotoSourcePanel;
class TQTopBar;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui

class TQUploadCredentialsView : public TQView,
                                public TQUploadPhotosViewDelegate,
                                public ui::TextFieldDelegate,
                                public UISelectorViewDelegate {
  QV_CLASS(TQUploadCredentialsView, TQView)

 public:
  static constexpr const char* kLeave = "是否放弃编辑？";

  static std::shared_ptr<TQUploadCredentialsView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQUploadCredentialsView>(frame);
  }
  // Built when first shown, from what the opener handed.
  void viewdidLoad() override;

  void onClickBackBtn();
  void onClickSureButton();
  void onBottomBtn();
  void createList(const std::string& urls);

  const credential_form::RegistrationRoad& road() const { return road_; }
  int submitcount() const { return submitcount_; }
  const std::string& currentUrls() const { return codes_.urls(); }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::ScrollView>& vScroll() const { return vScroll_; }
  const std::shared_ptr<TQUploadPhotosView>& licencePhotoView() const { return licencePhotoView_; }
  const std::shared_ptr<ui::View>& listView() const { return listView_; }
  const std::shared_ptr<ui::View>& vCarPhoto() const { return vCarPhoto_; }
  const std::shared_ptr<ui::Button>& bottomBtn() const { return bottomBtn_; }
  const std::shared_ptr<UISelectorView>& vSelector() const { return vSelector_; }
  const credential_form::KeyboardRider& keyboard() const { return *keyboard_; }

  // TQUploadPhotosViewDelegate
  void onClickChoosePhotoButton(TQUploadPhotosView& strip) override;
  void onSelectedPhotos(const std::string& names) override;
  bool respondsToOnDeletePhoto() const override { return true; }
  void onDeletePhoto(const std::string& name) override;
  void replaceImgUrlsOfString(const std::string& oldName, const std::string& newName) override;
  // ui::TextFieldDelegate
  std::optional<bool> textFieldShouldBeginEditing(ui::TextField& field) override;
  // UISelectorViewDelegate
  void selectorViewDidSelectRow(UISelectorView& selector, int row, int component) override;

 private:
  void initView();
  std::optional<std::string> checkFailure() const;
  // What the leave reports: which of the licence and the codes are there.
  std::string leaveStatus() const;
  void leave(const std::string& status);

  bool built_ = false;
  credential_form::RegistrationRoad road_;
  int submitcount_ = 0;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> vScroll_;
  std::shared_ptr<TQUploadPhotosView> licencePhotoView_;
  std::shared_ptr<ui::View> listView_;
  std::shared_ptr<ui::View> vCarPhoto_;
  std::shared_ptr<ui::Button> bottomBtn_;
  std::shared_ptr<UISelectorView> vSelector_;
  std::shared_ptr<PhotoSourcePanel> panel_;
  std::unique_ptr<credential_form::KeyboardRider> keyboard_;
  credential_form::OrganisationCodes codes_{""};
  APIHelper::Ptr apiHelper_;
};
