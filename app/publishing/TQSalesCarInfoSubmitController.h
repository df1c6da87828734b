#pragma once
// The web publishing form: the listing platform's sale-car page, which leads the dealer through a
// new car's data field by field and submits it itself, with what only native code has. Over the
// page's bridge the screen hands out the car model and the dealer's salespeople, shows a native
// step editor for each field the page asks for and sends its value back, opens the city picker,
// takes and uploads the licence photo, dims the page while it submits, and opens the sync screen
// once the car is published. Back takes the page's entered values into the car model, which the
// photo step below holds too.
//
//   auto form = TQSalesCarInfoSubmitController::create(navigator->vMain()->bounds(), car, 1);
//   form->setReleaseCarDelegate(self());
//   navigator->openView(form, 1, 0);
//
// Opened by class name it reads "carInfoModel" (held, or a dictionary of a new car's fields),
// "fromType" and "releaseCarDelegate" (weak) from its screen arguments when it is first shown,
// and only then loads the page.

#include <memory>
#include <optional>
#include <string>

#include "app/catalogue/TQSelectCityViewController.h"
#include "app/photos/AMPhotoPickerController.h"
#include "app/saleforms/TQSalesCarCoverView.h"
#include "app/web/TQWebViewController.h"
#include "platform/device/album_picker_controller.h"

class APIHelper;
class TQSalesCarInfoSubmitControllerDelegate;
struct TQAreaModel;
struct TQCarInfoEditModel;
struct TQSalesCarJSModel;
namespace ui {
class Image;
class ProgressAlertView;
}  // namespace ui

class TQSalesCarInfoSubmitController : public TQWebViewController,
                                       public TQSalesCarCoverViewDelegate,
                                       public AMPhotoPickerControllerDelegate,
                                       public TQSelectCityViewControllerDelegate {
  QV_CLASS(TQSalesCarInfoSubmitController, TQWebViewController)

 public:
  static constexpr const char* kPagePath = "/car/salecar.html?channelid=";
  static constexpr const char* kChannel = "qvn";
  // How long back waits for the page's answers before it closes without them: a page that
  // binds the back method but never answers must not keep the dealer on it.
  static constexpr double kBackAnswerWait = 2;
  static constexpr double kPhotoWidth = 1200;
  static constexpr double kPhotoHeight = 900;

  // initWithFrame:carInfoEditModel:fromType: (1 a new car, 2 a resumed draft).
  static std::shared_ptr<TQSalesCarInfoSubmitController> create(
      const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> car, unsigned fromType);
  // initWithFrame: no car model, from-type 0 (or what its arguments hand it); the page loads
  // when the screen is first shown.
  static std::shared_ptr<TQSalesCarInfoSubmitController> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQSalesCarInfoSubmitController>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;
  void viewdidLoad() override;

  // The page's address on the product's web host.
  static std::string pageUrl();

  const std::shared_ptr<TQCarInfoEditModel>& carInfoModel() const { return carInfoModel_; }
  unsigned fromType() const { return fromType_; }
  std::shared_ptr<TQSalesCarInfoSubmitControllerDelegate> releaseCarDelegate() const {
    return releaseCarDelegate_.lock();
  }
  void setReleaseCarDelegate(std::weak_ptr<TQSalesCarInfoSubmitControllerDelegate> delegate) {
    releaseCarDelegate_ = std::move(delegate);
  }
  const std::shared_ptr<TQSalesCarCoverView>& inputView() const { return inputView_; }
  const std::shared_ptr<TQSalesCarJSModel>& jsModel() const { return jsModel_; }
  const std::shared_ptr<TQAreaModel>& areaModel() const { return areaModel_; }
  const std::optional<std::string>& localImageURL() const { return localImageURL_; }
  const std::optional<std::string>& remoteImageURL() const { return remoteImageURL_; }
  const std::shared_ptr<ui::Image>& currentImage() const { return currentImage_; }
  const std::shared_ptr<ui::ProgressAlertView>& progressAlert() const { return alert_; }

  // ---- Page messages ----
  void handleDataSourceFromJS(const base::Json& step);
  void handleErrorInfoFromJS(const base::Json& notice);
  void handleToastEventFromJSWithDict(const base::Json& layer);
  void handleReleaseCarCallBackFromJS(const base::Json& outcome);
  // "widgetCallback" with the pressed button's title and the editor's value.
  void sendDataToJSWithStatus(const std::string& status);
  // Back: the page's key list into the car model, then the screen closes.
  void backAndSaveData();
  void saveDataFromJS(const base::Json& keyList);

  // ---- Licence photo ----
  void startSavingImage(const std::shared_ptr<ui::Image>& image);

  // TQSalesCarCoverViewDelegate
  void salesCarCoverViewdidClickPreBtn(TQSalesCarCoverView&) override;
  void salesCarCoverViewdidClickNextBtn(TQSalesCarCoverView&) override;
  void salesCarCoverViewShouldShowSelectedCityView(TQSalesCarCoverView&) override;
  void salesCarCoverViewDidClickPhotoPickerBtn(TQSalesCarCoverView&) override;
  void salesCarCoverViewDidClickAlbumPickerBtn(TQSalesCarCoverView&) override;
  void salesCarCoverViewDidClickUploadFailureLicense(TQSalesCarCoverView&) override;
  // TQSelectCityViewControllerDelegate
  void selectCityViewController(TQSelectCityViewController& picker,
                                std::shared_ptr<TQAreaModel> area) override;
  // AMPhotoPickerControllerDelegate
  void photoPickerControllerDidFinishPickingMediaWithInfos(AMPhotoPickerController& camera,
                                                           const PhotoEntries* infos) override;
  void photoPickerControllerDidCancel(AMPhotoPickerController& camera) override;

 private:
  std::shared_ptr<TQSalesCarInfoSubmitController> shared() {
    return std::static_pointer_cast<TQSalesCarInfoSubmitController>(self());
  }
  // Loads the page and binds the page's methods; once.
  void start();
  void createSubJSMethods();
  void closeOnce();
  void albumPickerDidFinish(std::optional<std::vector<device::AlbumPick>> picks);
  // The photo under a new local name, or none when it cannot be scaled or stored.
  std::optional<std::string> saveImageToLocal(const std::shared_ptr<ui::Image>& image);
  void uploadSavedImage();
  void finishUpload(bool success);

  std::shared_ptr<TQCarInfoEditModel> carInfoModel_;
  unsigned fromType_ = 0;
  std::weak_ptr<TQSalesCarInfoSubmitControllerDelegate> releaseCarDelegate_;
  std::shared_ptr<TQSalesCarCoverView> inputView_;
  std::shared_ptr<TQSalesCarJSModel> jsModel_;
  std::shared_ptr<TQAreaModel> areaModel_;
  std::optional<std::string> localImageURL_;
  std::optional<std::string> remoteImageURL_;
  std::shared_ptr<ui::Image> currentImage_;
  std::shared_ptr<ui::ProgressAlertView> alert_;
  std::shared_ptr<APIHelper> uploadHelper_;
  bool started_ = false;
  bool closing_ = false;
};
