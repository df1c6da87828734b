#pragma once
// The republish screen for a car on sale more than 60 days: the car's card, the form (price, VIN
// when none is on file, the optional licence photo when none is on file, the VIN-plate photo) and
// "提交", which sends the signed update and tells the delegate how it ended. The own-car lists
// open it by class name with their own car model and themselves as delegate:
//
//   auto screen = std::dynamic_pointer_cast<TQView>(
//       base::ClassRegistry::create("TQCarRePublishViewController"));
//   screen->setFrame(navigator->vMain()->bounds());
//   screen_arguments::setObject(*screen, "mCarSource", car);
//   screen_arguments::setDelegate(*screen, "delegate", self());
//   navigator->openView(screen, 1, 0);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/photos/AMPhotoPickerController.h"
#include "app/photos/TQAllPhotosView.h"
#include "app/publishing/TQCarRePublishView.h"
#include "app/uikit/TQView.h"
#include "platform/base/notification_center.h"

class TQCarRePublishViewControllerDelegate;
class TQCarSourceViewCell;
class TQTopBar;
struct TQCarInfoEditModel;
namespace ui {
class Button;
class ScrollView;
struct KeyboardInfo;
}  // namespace ui

class TQCarRePublishViewController : public TQView,
                                     public TQCarRePublishViewDelegate,
                                     public AMPhotoPickerControllerDelegate,
                                     public TQAllPhotosViewDelegate {
  QV_CLASS(TQCarRePublishViewController, TQView)

 public:
  static constexpr unsigned kLicensePhoto = 0;
  static constexpr unsigned kPlatePhoto = 1;
  static constexpr unsigned kSingleShotCamera = 13;
  static constexpr const char* kPhotoMissing = "请上传铭牌上的vin码和客户端当天新闻的合照";
  static constexpr const char* kFailed = "失败啦，再试试";

  // Without a car the screen is built when it is first shown, from its arguments.
  static std::shared_ptr<TQCarRePublishViewController> create(
      const ui::Rect& frame = {}, std::shared_ptr<TQCarInfoEditModel> car = nullptr);
  ~TQCarRePublishViewController() override;
  void viewWillShow(bool animated) override;

  std::shared_ptr<TQCarRePublishViewControllerDelegate> delegate() const;
  void setDelegate(const std::shared_ptr<TQCarRePublishViewControllerDelegate>& delegate);
  const std::shared_ptr<TQCarInfoEditModel>& mCarSource() const { return mCarSource_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<TQCarSourceViewCell>& cvCarSource() const { return cvCarSource_; }
  const std::shared_ptr<ui::ScrollView>& svMain() const { return svMain_; }
  const std::shared_ptr<TQCarRePublishView>& vRepublish() const { return vRepublish_; }
  const std::shared_ptr<ui::Button>& btnUpload() const { return btnUpload_; }
  const std::shared_ptr<ui::Button>& btnCloseKeyboard() const { return btnCloseKeyboard_; }
  unsigned photoType() const { return photoType_; }
  const std::optional<std::string>& strPrice() const { return strPrice_; }
  const std::optional<std::string>& strVinCode() const { return strVinCode_; }

  // The price and VIN rules for an edit of `field` (tags 2000 and 2001).
  static bool acceptsEdit(ui::TextField& field, ui::Range range, const std::string& replacement);

  void onClickTopBar();
  void onClickBtnUpload();
  void onClickCloseKeyboard() { endEditing(true); }
  void getLicensePhoto() { showPickSheet(kLicensePhoto); }
  void getUploadPhoto() { showPickSheet(kPlatePhoto); }
  void replaceLicensePhoto() { showChangeSheet(kLicensePhoto); }
  void replaceUploadPhoto() { showChangeSheet(kPlatePhoto); }
  void takePhoto();
  void pickerPhoto();
  // Stores the image in the cache, shows it in the tile of `photoType` and uploads it.
  void saveImage(const std::shared_ptr<ui::Image>& image, bool isLicense);
  void keyboardWillShow(const ui::KeyboardInfo& keyboard);
  void keyboardWillHide(const ui::KeyboardInfo& keyboard);

  // ---- The form ----
  bool carRePublishViewShouldChangeCharacters(TQCarRePublishView& view, ui::TextField& field,
                                              ui::Range range,
                                              const std::string& replacement) override;
  void carRePublishViewDidEndEditing(TQCarRePublishView& view, ui::TextField& field) override;
  void carRePublishViewDidSelectUploadView(TQCarRePublishView& view,
                                           TQCarSourceUploadView& tile) override;
  void carRePublishViewDidSelectUploadLicenseView(TQCarRePublishView& view,
                                                  TQCarSourceUploadView& tile) override;

  // ---- The camera and the album ----
  void photoPickerControllerDidFinishPickingMediaWithInfos(AMPhotoPickerController& camera,
                                                           const PhotoEntries* infos) override;
  void photoPickerControllerDidCancel(AMPhotoPickerController& camera) override;
  bool respondsToBeyondMaxNumber() const override { return true; }
  void photoPickerControllerBeyondMaxNumber(AMPhotoPickerController& camera) override;
  void tqImagePickerController(TQAllPhotosView& view, const PhotoEntries& infos) override;
  void cancelChooseImageWithPickView(TQAllPhotosView&) override {}

 private:
  void createSubViews();
  void selectTile(TQCarSourceUploadView& tile, unsigned type, bool showsPhoto);
  void showPickSheet(unsigned type);
  void showChangeSheet(unsigned type);
  void submitted(bool accepted, const std::string& price);

  std::weak_ptr<TQCarRePublishViewControllerDelegate> delegate_;
  std::shared_ptr<TQCarInfoEditModel> mCarSource_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<TQCarSourceViewCell> cvCarSource_;
  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<TQCarRePublishView> vRepublish_;
  std::shared_ptr<ui::Button> btnUpload_;
  std::shared_ptr<ui::Button> btnCloseKeyboard_;
  unsigned photoType_ = kLicensePhoto;
  double keyboardHeight_ = 0;
  std::optional<std::string> strPrice_;
  std::optional<std::string> strVinCode_;
  std::vector<base::ObserverToken> observations_;
};
