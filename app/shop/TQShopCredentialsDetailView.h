#pragma once
// "公司证件": the shop's credentials sent for review. An individual dealer (company type 4) sends
// the identity card ("身份证": photo, name, number); any other the business licence, its number and
// inspection date, the legal representative and the organisation-code photos. A stored licence
// (or card) photo locks the photo and the fields, yet "完成" sends them again. On acceptance the
// values go into the signed-in record and the form closes 3 s later.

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
class ScrollView;
}

class TQShopCredentialsDetailView : public TQView,
                                    public TQUploadPhotosViewDelegate,
                                    public ui::TextFieldDelegate,
                                    public UISelectorViewDelegate {
  QV_CLASS(TQShopCredentialsDetailView, TQView)

 public:
  static constexpr double kCloseDelay = 3;

  static std::shared_ptr<TQShopCredentialsDetailView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQShopCredentialsDetailView>(frame);
  }
  ~TQShopCredentialsDetailView() override;
  void initWithFrame(const ui::Rect& frame) override;

  void onClickBackBtn();
  void onClickSureButton();
  // Rebuilds the organisation-code rows from the list.
  void createList(const std::string& urls);

  bool isPerson() const { return isPerson_; }
  const std::string& currentUrls() const { return codes_.urls(); }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::ScrollView>& vScroll() const { return vScroll_; }
  const std::shared_ptr<TQUploadPhotosView>& licencePhotoView() const { return licencePhotoView_; }
  const std::shared_ptr<ui::View>& listView() const { return listView_; }
  const std::shared_ptr<ui::View>& vCarPhoto() const { return vCarPhoto_; }
  const std::shared_ptr<UISelectorView>& vSelector() const { return vSelector_; }
  const std::shared_ptr<PhotoSourcePanel>& panel() const { return panel_; }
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
  void initPersonView();
  void initView();
  void creatTopBarView(const char* title);
  void addLicenceStrip(unsigned kind, const std::optional<std::string>& stored);
  // The failed check's message; none when the form may be sent.
  std::optional<std::string> checkFailure() const;
  base::Json params() const;
  void heard(const credential_form::Answer& answer, const base::Json& sent);
  void report(const std::string& code) const;

  bool isPerson_ = false;
  bool locked_ = false;
  std::shared_ptr<ui::View> vStatusBar_;
  std::shared_ptr<ui::View> vHead_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> vScroll_;
  std::shared_ptr<TQUploadPhotosView> licencePhotoView_;
  std::shared_ptr<ui::View> listView_;
  std::shared_ptr<ui::View> vCarPhoto_;
  std::shared_ptr<UISelectorView> vSelector_;
  std::shared_ptr<PhotoSourcePanel> panel_;
  std::unique_ptr<credential_form::KeyboardRider> keyboard_;
  credential_form::OrganisationCodes codes_{""};
  APIHelper::Ptr apiHelper_;
};
