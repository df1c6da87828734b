#pragma once
// The photo check screen of the native publish path: the car's name, a large first photo and a
// grid of up to 15 more (the first six cells captioned with the standard views), a completeness
// bar over the whole listing, and an upload button that sends the photos one at a time and then
// slides the native sale-car form (made by class name, "TQSaleCarView") up over the photo area.
// The album screen opens it by class name with the car ("carInfo"), the picked photos
// ("carPhotos") and the screen to go back to ("preView").
//
//   auto check = TQCheckPhotosView::create(bounds, car, photos);
//   navigator->openView(check, 1, 0);
//
// Each photo becomes a local file off the main thread (one serial queue per intake), then a
// slot; each intake places its photos by the pick mode it was started in.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/photos/PhotoEntry.h"
#include "app/photos/TQAllPhotosView.h"
#include "app/photos/TQNewCarPhotoView.h"
#include "app/records/TQSaleCarViewProtocol.h"
#include "app/uikit/TQView.h"
#include "platform/base/json_fwd.h"
#include "platform/ui/alert_view.h"

class APIHelper;
class TQTopBar;
struct TQCarInfoEditModel;
namespace ui {
class Button;
class Control;
class Label;
class ProgressView;
class ScrollView;
}  // namespace ui

class TQCheckPhotosView : public TQView,
                          public TQAllPhotosViewDelegate,
                          public TQNewCarPhotoViewDelegate,
                          public TQSaleCarCheckView,
                          public TQSaleCarViewDelegate,
                          public ui::AlertViewDelegate {
  QV_CLASS(TQCheckPhotosView, TQView)

 public:
  using Slot = std::shared_ptr<TQNewCarPhotoView>;
  static constexpr const char* kSaleCarViewClass = "TQSaleCarView";
  static constexpr int kPositionCells = 6;
  static constexpr int kMaxSlots = 15;
  static constexpr double kTopHeight = 108;  // the top bar and the completeness bar
  static constexpr const char* kCaptions[kPositionCells] = {"前方45度", "后侧方45度", "侧面整体",
                                                            "中控台",   "后排座椅",   "发动机舱"};
  static constexpr const char* kUploadingTitle = "正在上传，请等待";
  static constexpr const char* kSuccessTitle = "上传成功，继续填写车辆信息";
  static constexpr const char* kFailedTitle = "上传失败，点击图片重试";
  static constexpr const char* kNoFirstPhotoTitle = "请设置首图";
  static constexpr const char* kDraftPrompt = "提示：已选择了照片，是否保存草稿？";

  // initWithFrame:carInfo:carPhotos:
  static std::shared_ptr<TQCheckPhotosView> create(const ui::Rect& frame,
                                                   std::shared_ptr<TQCarInfoEditModel> carInfo,
                                                   const PhotoEntries& photos);
  // Opened by name: builds from its screen arguments as it loads.
  void viewdidLoad() override;
  void viewWillShow(bool animated) override;

  const std::shared_ptr<TQCarInfoEditModel>& mCarInfo() const { return mCarInfo_; }
  const std::vector<Slot>& arrCarPhotos() const { return arrCarPhotos_; }
  const Slot& headerPhoto() const { return headerPhoto_; }
  const std::shared_ptr<ui::Button>& btnLastAdd() const { return btnLastAdd_; }
  const std::shared_ptr<ui::Button>& btnUpload() const { return btnUpload_; }
  const std::shared_ptr<ui::ProgressView>& mInfoProgress() const { return mInfoProgress_; }
  const std::shared_ptr<ui::Label>& mPercentageLabel() const { return mPercentageLabel_; }
  const std::shared_ptr<ui::ScrollView>& svMainView() const { return svMainView_; }
  const std::shared_ptr<ui::View>& vCarList() const { return vCarList_; }
  const std::shared_ptr<TQTopBar>& mTopBar() const { return mTopBar_; }
  std::shared_ptr<ui::View> saleCarView() const;
  const std::shared_ptr<TQSaleCarViewProtocol>& saleCar() const { return saleCar_; }
  void setPreView(std::weak_ptr<base::Object> view) { preView_ = std::move(view); }
  bool isBusiness() const { return isBusiness_; }
  void setIsUploading(bool uploading) { isUploading_ = uploading; }
  // The gap of the grid, in single precision as the phone works it out.
  float gap() const;
  // The completeness in whole percents.
  int percent() const { return percent_; }

  // ---- Counts ----
  long totalImagesCount() const;
  long addedCarPhotosCount() const;
  long notUploadNum() const;
  long uploadedNum() const;
  bool headerUploaded() const;
  bool headerImageSelected() const;
  long indexOfUploadingCarPhoto() const;
  // The photos the screen holds, as the upload button counts them.
  long photoCount() const;

  // ---- Grid operations ----
  void onClickAddCarPhoto();
  void onClickAddFirstPhoto();
  void changeImage(const Slot& slot);
  void firstCarPhotoName(const Slot& slot);
  void delCarPhotoName(const Slot& slot);
  // Places the slots and captions, then the add cell, the panel's height and what lies below.
  void layoutCarPhotosListSubViews();
  void layoutCarPhotosListView();
  void updateNoUploadNum();
  void resetModelProress() override;
  void updateProressText(int percent);

  // ---- Upload pass and form ----
  void onClickUploadButton();
  void openEditInfoView();
  void onClickTopBar(ui::Control& sender);

  // TQSaleCarCheckView
  bool isUploading() const override { return isUploading_; }
  const base::Json& priceDic() const override;
  std::shared_ptr<base::Object> preView() const override { return preView_.lock(); }
  // TQSaleCarViewDelegate
  void backTopView() override;
  // TQAllPhotosViewDelegate
  void tqImagePickerController(TQAllPhotosView& view, const PhotoEntries& infos) override;
  void cancelChooseImageWithPickView(TQAllPhotosView& view) override;
  // TQNewCarPhotoViewDelegate
  void onLongTap(TQNewCarPhotoView& slot, ui::GestureRecognizer& press) override;
  void newCarPhotoViewFinishUploadImageByClick(TQNewCarPhotoView& slot, bool success) override;
  // ui::AlertViewDelegate: the draft prompt and the uploading notice
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  void didPresentAlertView(ui::AlertView& alert) override;

 private:
  // How the photos of one intake are placed.
  enum class Mode { Creation, Replace, First, Grid };
  struct Intake {
    Mode mode = Mode::Grid;
    std::weak_ptr<TQNewCarPhotoView> target;  // the slot a replacement replaces
    // At creation, the slot made for each photo; one gone meanwhile takes nothing.
    std::vector<std::weak_ptr<TQNewCarPhotoView>> slots;
    bool replaced = false;
  };

  void build(std::shared_ptr<TQCarInfoEditModel> carInfo, const PhotoEntries& photos);
  Slot makeSlot(const ui::Rect& frame, bool first);
  void initView();
  void createInfoProgressView();
  void createContent();
  void layoutContent();
  void storeImageToLocalCacheWithImageArray(const PhotoEntries& entries,
                                            std::shared_ptr<Intake> intake);
  // `picture`: the slot's picture of the file, made off the main thread (see
  // TQNewCarPhotoView::pictureOf); null to read it here.
  void setCarPhotoWithLocalImagePath(const std::string& name,
                                     const std::shared_ptr<ui::Image>& picture, size_t index,
                                     Intake& intake);
  void placeFirstPhoto(const std::string& name, const std::shared_ptr<ui::Image>& picture);
  bool placeGridPhoto(const std::string& name, const std::shared_ptr<ui::Image>& picture);
  void openAlbum(bool single, int limit);
  void setButtonTitle(const std::string& title, bool red);
  long indexOfSlot(const TQNewCarPhotoView& slot) const;
  long indexOfTargetPoint(const ui::Point& point, const TQNewCarPhotoView& slot) const;
  void uploadCarImages();
  void resetUploadButtonState();
  void getPrice();
  // False when the draft could not be stored (the user is told).
  bool saveDraft();
  void leave();
  std::string photoReferences() const;

  std::shared_ptr<TQCarInfoEditModel> mCarInfo_;
  std::vector<Slot> arrCarPhotos_;
  Slot headerPhoto_;
  std::shared_ptr<ui::Button> btnLastAdd_;
  std::shared_ptr<TQTopBar> mTopBar_;
  std::shared_ptr<ui::View> progressBGView_;
  std::shared_ptr<ui::ProgressView> mInfoProgress_;
  std::shared_ptr<ui::Label> mPercentageLabel_;
  std::shared_ptr<ui::ScrollView> svMainView_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::View> vCarName_;
  std::shared_ptr<ui::Button> vFirstArea_;
  std::shared_ptr<ui::Label> tipsLb_;
  std::shared_ptr<ui::View> vCarList_;
  std::shared_ptr<ui::Button> btnUpload_;
  std::shared_ptr<TQSaleCarViewProtocol> saleCar_;
  std::weak_ptr<base::Object> preView_;
  std::shared_ptr<APIHelper> apiPriceHelper_;
  std::unique_ptr<base::Json> priceDic_;
  std::weak_ptr<ui::AlertView> draftPrompt_;
  bool built_ = false;
  bool isBusiness_ = false;
  bool isUploading_ = false;
  bool passRunning_ = false;
  bool isRecord_ = false;
  int percent_ = 0;
  size_t uploadIndex_ = 0;
  // The pick under way: set by the add cell, the first-photo area and "更换照片".
  Intake pick_;
  // Drag to reorder.
  ui::Point startPoint_;
  ui::Point originPoint_;
  bool contain_ = false;
  bool traded_ = false;
  long indexTouchBegin_ = -1;
};
