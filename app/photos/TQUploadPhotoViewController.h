#pragma once
// The first step of publishing a car through the web sale form: the car's photos in the grid,
// their upload one tile at a time, then "下一步" to the web form (opened by class name) on the
// very model with the photo addresses filled in. Leaving keeps the work as a draft.
//
//   auto step = TQUploadPhotoViewController::create(bounds, draft, 2);
//   step->setDelegate(draftsList);
//   navigator->openView(step, 1, 0);
//
// Opened by class name it takes "mCarInfoEdit" (a model, or a script's fields), "fromType" (none:
// 1), "delegate" and "preView" as screen arguments.

#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/photos/TQUploadPhotoContentView.h"
#include "app/records/TQSalesCarInfoSubmitControllerDelegate.h"
#include "app/uikit/InfoBarView.h"
#include "app/uikit/TQView.h"

class TQTopBar;
class TQUploadPhotoViewController;
struct TQCarInfoEditModel;
namespace ui {
class ActivityIndicatorView;
class Button;
class Label;
class ScrollView;
}  // namespace ui

class TQUploadPhotoViewControllerDelegate {
 public:
  virtual ~TQUploadPhotoViewControllerDelegate() = default;
  virtual void uploadPhotoViewControllerReleaseCarSuccess(
      TQUploadPhotoViewController& screen, std::shared_ptr<TQCarInfoEditModel> car) = 0;
  virtual void uploadPhotoViewControllerCloseView(TQUploadPhotoViewController& screen,
                                                  std::shared_ptr<TQCarInfoEditModel> car) = 0;
};

class TQUploadPhotoViewController : public TQView,
                                    public InfoBarViewDelegate,
                                    public TQSelectCarViewControllerDelegate,
                                    public TQUploadPhotoContentViewDelegate,
                                    public TQSalesCarInfoSubmitControllerDelegate {
  QV_CLASS(TQUploadPhotoViewController, TQView)

 public:
  static constexpr const char* kFormClass = "TQSalesCarInfoSubmitController";
  static constexpr int kCarRowTag = 200;

  // initWithFrame:carInfoEditModel:fromType: (1 a new car, 2 a resumed draft).
  static std::shared_ptr<TQUploadPhotoViewController> create(
      const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> car, unsigned fromType);

  std::shared_ptr<TQUploadPhotoViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TQUploadPhotoViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  std::shared_ptr<TQView> preView() const { return preView_.lock(); }
  void setPreView(std::weak_ptr<TQView> view) { preView_ = std::move(view); }
  const std::shared_ptr<TQCarInfoEditModel>& carInfoEditModel() const { return car_; }
  unsigned fromType() const { return fromType_; }
  const std::shared_ptr<TQUploadPhotoContentView>& vUploads() const { return vUploads_; }
  const std::shared_ptr<ui::Button>& btnUpload() const { return btnUpload_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<InfoBarView>& vCarInfo() const { return vCarInfo_; }
  const std::vector<TQUploadPhotoContentView::Tile>& arrPhotos() const { return arrPhotos_; }
  // The button's state: 0 upload, 1 uploading, 2 failed, 3 next.
  int buttonState() const;

  // Made by name, the step builds from its arguments when it opens (or is first shown).
  void takeArguments() override;
  // The step is left through its back button only, which keeps the draft.
  void viewWillShow(bool animated) override;
  void viewWillClose(bool animated) override;
  void onClickBtnUpload();
  void onClickBtnBack();
  void updateUploadBtnState(int state);

  // InfoBarViewDelegate: the car row opens the catalogue picker.
  void infoBarViewOnClickInfoBarBtn(InfoBarView& bar, ui::Button& button) override;
  // TQSelectCarViewControllerDelegate: a model version names the car.
  void selectCarViewController(TQSelectCarViewController& picker,
                               std::shared_ptr<TQSelectedCarModel> selection) override;
  // TQUploadPhotoContentViewDelegate
  void uploadPhotoContentViewDidUpdateHeight(TQUploadPhotoContentView& grid,
                                             double height) override;
  void uploadPhotoContentViewDidFinishPickingPhotos(
      TQUploadPhotoContentView& grid,
      const std::vector<TQUploadPhotoContentView::Tile>& tiles) override;
  void uploadPhotoContentViewDidFinishEditingPhotos(TQUploadPhotoContentView& grid) override;
  void uploadPhotoContentViewDidSelectReUploadingPhoto(TQUploadPhotoContentView& grid,
                                                       TQUploadPhotoView& tile) override;
  void uploadPhotoContentViewDownloadingPhotoSuccess(TQUploadPhotoContentView& grid,
                                                     TQUploadPhotoView& tile) override;
  void uploadPhotoContentViewDownloadingPhotoFail(TQUploadPhotoContentView& grid,
                                                  TQUploadPhotoView& tile) override;
  // TQSalesCarInfoSubmitControllerDelegate
  void salesCarInfoSubmitController(TQSalesCarInfoSubmitController& form,
                                    std::shared_ptr<TQCarInfoEditModel> car) override;

 private:
  void createSubViews();
  void showCarName();
  void downloadImages();
  void uploadImages();
  bool canUploadImages() const;
  bool allUploaded() const;
  void openSubmitForm();
  // False when the draft could not be stored (the user is told).
  bool saveDraft();
  void close();

  std::shared_ptr<TQCarInfoEditModel> car_;
  unsigned fromType_ = 1;
  std::weak_ptr<TQUploadPhotoViewControllerDelegate> delegate_;
  std::weak_ptr<TQView> preView_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<InfoBarView> vCarInfo_;
  std::shared_ptr<ui::View> vContent_;
  std::shared_ptr<ui::Label> labTopDescribe_;
  std::shared_ptr<ui::Label> labBottomDescribe_;
  std::shared_ptr<ui::Button> btnUpload_;
  std::shared_ptr<ui::ActivityIndicatorView> vUploading_;
  std::shared_ptr<TQUploadPhotoContentView> vUploads_;
  std::vector<TQUploadPhotoContentView::Tile> arrPhotos_;
  size_t uploadIndex_ = 0;
};
