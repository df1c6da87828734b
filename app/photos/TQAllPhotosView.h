#pragma once
// Album selection: the saved photos newest first in a grid of 75-point tiles behind a camera
// tile, ticked up to a limit (16 at creation); the ticked photos in grid order and then the guided
// camera's shots are handed on as one list of photo entries, to the delegate (view style 2) or to
// the photo check screen, opened by class name (any other style). Refused album access shows a
// notice with a way to the settings. The delegate closes the screen after the hand-over.
//
//   auto album = TQAllPhotosView::create(bounds, car);
//   album->setViewStyle(2);
//   album->setDelegate(self());
//   album->setMaxPickerNumber(16 - held);
//   navigator->openView(album, 4, 0);

#include <functional>
#include <memory>
#include <vector>

#include "app/photos/AMPhotoPickerController.h"
#include "app/photos/PhotoEntry.h"
#include "app/photos/TQAsset.h"
#include "app/photos/TQAssetCell.h"
#include "app/uikit/TQView.h"
#include "platform/ui/control.h"
#include "platform/ui/table_view.h"

class TQAllPhotosView;
struct TQCarInfoEditModel;
class TQTopBar;

class TQAllPhotosViewDelegate {
 public:
  virtual ~TQAllPhotosViewDelegate() = default;
  // View style 2: the confirm button with photos ticked, or the camera's "完成".
  virtual void tqImagePickerController(TQAllPhotosView& /*view*/, const PhotoEntries& /*infos*/) {}
  // "取消", after the view has been closed.
  virtual void cancelChooseImageWithPickView(TQAllPhotosView& /*view*/) {}
};

class TQAllPhotosView : public TQView,
                        public TQAssetParent,
                        public TQAssetCellDelegate,
                        public TQAssetCellValidator,
                        public AMPhotoPickerControllerDelegate,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate {
  QV_CLASS(TQAllPhotosView, TQView)

 public:
  static constexpr const char* kCheckScreen = "TQCheckPhotosView";
  static constexpr const char* kLimitMessage = "最多只能添加16张车辆照片";
  static constexpr int kDelegateStyle = 2;

  static std::shared_ptr<TQAllPhotosView> create(const ui::Rect& frame,
                                                 std::shared_ptr<TQCarInfoEditModel> carInfo);
  static std::shared_ptr<TQAllPhotosView> create() { return create({}, nullptr); }
  void initWithFrame(const ui::Rect& frame) override;
  void viewWillShow(bool animated) override;

  const std::shared_ptr<TQCarInfoEditModel>& carInfo() const { return carInfo_; }
  int viewStyle() const { return viewStyle_; }
  void setViewStyle(int style) { viewStyle_ = style; }
  // Held weakly: the check screen that opens this view also closes it.
  void setDelegate(std::weak_ptr<TQAllPhotosViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  int maxPickerNumber() const { return maxPickerNumber_; }
  void setMaxPickerNumber(int number) { maxPickerNumber_ = number; }
  bool singleSelection() const { return singleSelection_; }
  void setSingleSelection(bool single) { singleSelection_ = single; }
  // The screen to go back to, passed on to the check screen; held weakly.
  void setPreView(std::weak_ptr<ui::View> view) { preView_ = std::move(view); }
  std::shared_ptr<ui::View> preView() const { return preView_.lock(); }

  int columns() const { return columns_; }
  const std::vector<std::shared_ptr<TQAsset>>& photoAssets() const { return photoAssets_; }
  const PhotoEntries& mCarPhotoInfos() const { return mCarPhotoInfos_; }
  bool mCanComplate() const { return mCanComplate_; }
  const std::shared_ptr<ui::Button>& mComplateBtn() const { return mComplateBtn_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

  bool isValidTapped() override;
  int totalSelectedAssets() const;
  // The entry of an album photo; an empty entry for a video, only its kind without a picture.
  static std::shared_ptr<PhotoEntry> createPhotoInfoWithALAsset(const device::LibraryAsset& asset);

  // TQAssetParent
  void assetSelected(TQAsset& asset) override;
  // TQAssetCellDelegate
  void assetCellTappedAndImgIsSelected(bool selected) override;
  void clickTakePhoto() override;
  // AMPhotoPickerControllerDelegate
  void photoPickerControllerDidFinishPickingMediaWithInfos(AMPhotoPickerController& camera,
                                                           const PhotoEntries* infos) override;
  void photoPickerControllerDidCancel(AMPhotoPickerController& camera) override;
  bool respondsToBeyondMaxNumber() const override { return true; }
  void photoPickerControllerBeyondMaxNumber(AMPhotoPickerController& camera) override;

  // ui::TableViewDataSource, ui::TableViewDelegate
  int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(
      ui::TableView& table, ui::IndexPath indexPath) override;

 private:
  void readAlbum();
  void loadAssets();
  void showRefusal();
  std::vector<std::shared_ptr<TQAsset>> assetsForIndexPath(ui::IndexPath indexPath) const;
  void setComplateLook(int ticked);
  // A fresh list, the ticked photos in grid order (decoded by workers), then `shots`, handed
  // over once every photo has landed and the returned call has been made too. A later list
  // supersedes one still under way.
  std::function<void()> collectPhotoInfos(const PhotoEntries* shots);
  void handOver();
  void onClickComplateButton();
  void onClickTopBar(ui::Control& sender);
  void showLimitToast();

  std::shared_ptr<TQCarInfoEditModel> carInfo_;
  PhotoEntries mCarPhotoInfos_;
  unsigned collections_ = 0;
  int maxPickerNumber_ = 16;
  std::shared_ptr<TQTopBar> topBar_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Button> mComplateBtn_;
  bool mCanComplate_ = false;
  std::weak_ptr<TQAllPhotosViewDelegate> delegate_;
  int viewStyle_ = 0;
  std::weak_ptr<ui::View> preView_;
  std::vector<std::shared_ptr<TQAsset>> photoAssets_;
  bool singleSelection_ = false;
  int columns_ = 0;
};
