#pragma once
// The strip of one photo kind that the sale-car and shop forms embed: a horizontally scrolling
// row of 90 × 70 tiles (one `TQCarPhotoView` per photo) with an add button after the last, and
// the kind's label. Photos come from the camera or the album through the owner, are stored as
// local files (long edge at most 1200 pixels) and uploaded one at a time in tile order with the
// kind's operation; each local name is then replaced by the server's address. The owner reads the
// result as the names joined by ",".
//
//   strip_ = TQUploadPhotosView::create({0, y, width, 100}, car->imgurls, true);  // car photos
//   strip_->setTag(0);
//   strip_->setDelegate(self());   // held weakly
//   addSubview(strip_);
//   ...
//   if (strip_->notUploadNum() > 0) strip_->tryUploadIfNeeded();
//   car->imgurls = strip_->stringImageUrls();

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/photos/AMPhotoPickerController.h"
#include "app/photos/PhotoEntry.h"
#include "app/photos/TQCarPhotoEditView.h"
#include "platform/device/album_picker_controller.h"
#include "platform/ui/view.h"

class TQCarPhotoView;
class TQImageModelOld;
class TQUploadPhotosView;
namespace ui {
class BannerView;
class Button;
class Image;
class Label;
class ProgressAlertView;
class ScrollView;
}  // namespace ui

// The photo kind of a strip; the number is also the class id of a dealer upload. Any other number
// is a kind too (no limit, class id = the number).
enum TQUploadPhotosViewStyle : unsigned {
  TQUploadPhotosViewStyleCarPhoto = 0,
  TQUploadPhotosViewStyleBusinessLicence = 1,
  TQUploadPhotosViewStyleOrganizationCode = 2,
  TQUploadPhotosViewStyleAuthorization = 3,
  TQUploadPhotosViewStyleCompanyPicture = 4,
  TQUploadPhotosViewStyleDrivingLicense = 5,
  TQUploadPhotosViewStyleInspectionReport = 6,
  TQUploadPhotosViewStyleIdCard = 10,
  TQUploadPhotosViewStyleSalesAvatar = 11,
  TQUploadPhotosViewStyleAppraiserAvatar = 12,
  TQUploadPhotosViewStyleLeaseAgreement = 15,
  TQUploadPhotosViewStyleRegistration = 30,
  TQUploadPhotosViewStyleInvoice = 40,
};

// The owner of a strip. Every operation is optional; the strip asks respondsToOnDeletePhoto()
// before the one whose absence changes what it does.
class TQUploadPhotosViewDelegate {
 public:
  virtual ~TQUploadPhotosViewDelegate() = default;
  // The add button was tapped: the owner offers camera or album and answers with
  // onClickGetPhotoBtn (tag 0 camera, any other album).
  virtual void onClickChoosePhotoButton(TQUploadPhotosView& /*strip*/) {}
  // Kinds 2 and 4: picked photos were stored; their local names joined by ",". The strip adds
  // no tile: the owner builds its strips anew.
  virtual void onSelectedPhotos(const std::string& /*names*/) {}
  // Kind 4, and kind 2 with tips: the user confirmed deleting this photo. Only an owner that
  // responds takes the deletion (the strip then drops the photo's file).
  virtual bool respondsToOnDeletePhoto() const { return false; }
  virtual void onDeletePhoto(const std::string& /*name*/) {}
  // An upload replaced a local name by its address.
  virtual void replaceImgUrlsOfString(const std::string& /*oldName*/,
                                      const std::string& /*newName*/) {}
  // Kind 5: a photo was uploaded; the user confirmed deleting the photo.
  virtual void onSuccessUpload() {}
  virtual void onSuccessDelete() {}
};

class TQUploadPhotosView : public ui::View,
                           public AMPhotoPickerControllerDelegate,
                           public TQCarPhotoEditViewDelegate {
  QV_CLASS(TQUploadPhotosView, ui::View)

 public:
  using Ptr = std::shared_ptr<TQUploadPhotosView>;
  // The limit of a kind without one, and notUploadNum() of an empty strip.
  static constexpr long long kNoLimit = std::numeric_limits<long long>::max();
  static constexpr double kTileWidth = 90;
  static constexpr double kTileHeight = 70;
  // Deleting a tile and making a photo the first move the tiles this long.
  static constexpr double kMoveDuration = 0.3;
  // "图片处理完成" stays this long before the upload starts.
  static constexpr double kProcessedDelay = 0.5;
  static constexpr double kBannerDuration = 1;

  // A batch of photos as its source hands it over; the alternative's index is the source type:
  // 0 album picks, 1 camera results, 2 the smear editor's records.
  using Photos = std::variant<std::vector<device::AlbumPick>, PhotoEntries,
                              std::vector<std::shared_ptr<TQImageModelOld>>>;

  // ---- Initialisers (each builds the strip from the names joined by ","; none: empty) ----
  // initWithFrame: car photos, plain upload, no photos.
  static Ptr create(const ui::Rect& frame);
  // initWithFrame:stringImageUrls:isBusiness: car photos (kind 0).
  static Ptr create(const ui::Rect& frame, const std::optional<std::string>& stringImageUrls,
                    bool isBusiness);
  // initWithFrame:stringImageUrls: inspection reports (kind 6), dealer upload.
  static Ptr create(const ui::Rect& frame, const std::optional<std::string>& stringImageUrls);
  // The driving licence (kind 5), dealer upload.
  static Ptr initDrivingLicenseViewWithFrame(const ui::Rect& frame,
                                             const std::optional<std::string>& stringImageUrls);
  // Company pictures (kind 4), dealer upload.
  static Ptr initWithNewFrame(const ui::Rect& frame,
                              const std::optional<std::string>& stringImageUrls);
  // initWithFrame:andStyle:andTips:stringImageUrls: any kind, dealer upload; kinds 1 and 10
  // made with photos are read-only.
  static Ptr create(const ui::Rect& frame, unsigned style, const std::optional<std::string>& tips,
                    const std::optional<std::string>& stringImageUrls);
  ~TQUploadPhotosView() override;

  // ---- For the owner ----
  // Runs the upload sequence from where it stands when photos wait for upload.
  void tryUploadIfNeeded();
  // The tiles' names in tile order joined by ","; none for an empty strip.
  std::optional<std::string> stringImageUrls() const;
  // The photo names in order: local names until uploaded, then addresses.
  std::vector<std::string>& imgUrls() { return imgUrls_; }
  const std::vector<std::string>& imgUrls() const { return imgUrls_; }
  // The "img" of the last successful upload (a salesperson's small picture).
  const std::string& sellerImgUrl() const { return sellerImgUrl_; }
  void setSellerImgUrl(std::string url) { sellerImgUrl_ = std::move(url); }
  // Tiles not uploaded; kNoLimit for an empty strip.
  long long notUploadNum() const;
  long long totalImageNum() const { return static_cast<long long>(arrCarPhotos_.size()); }
  // Stops every upload: waiting tiles turn failed, until a tile's sign-in clears the flag.
  void stopCarPhotoRequest();
  // Opens the camera (the view's tag 0) or the album picker (any other tag) for the photos that
  // still fit.
  void onClickGetPhotoBtn(const ui::View& button);

  unsigned viewStyle() const { return viewStyle_; }
  bool isBusiness() const { return isBusiness_; }
  void setIsBusiness(bool business) { isBusiness_ = business; }
  const std::optional<std::string>& tips() const { return tips_; }
  void setTips(std::optional<std::string> tips) { tips_ = std::move(tips); }
  // Read-only: the tiles hide their delete buttons.
  bool unable() const { return unable_; }
  std::shared_ptr<TQUploadPhotosViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQUploadPhotosViewDelegate> delegate);
  int currentTag() const { return currentTag_; }
  void setCurrentTag(int tag) { currentTag_ = tag; }
  bool isStopCarPhotoRequest() const { return isStopCarPhotoRequest_; }
  void setIsStopCarPhotoRequest(bool stopped) { isStopCarPhotoRequest_ = stopped; }
  long uploadIndex() const { return uploadIndex_; }
  void setUploadIndex(long index) { uploadIndex_ = index; }
  bool needUpload() const { return needUpload_; }
  void setNeedUpload(bool need) { needUpload_ = need; }
  const std::vector<std::shared_ptr<TQCarPhotoView>>& arrCarPhotos() const { return arrCarPhotos_; }
  double photoSpace() const { return photoSpace_; }
  const std::shared_ptr<ui::Label>& labTips() const { return labTips_; }
  const std::shared_ptr<ui::Label>& subLabTips() const { return subLabTips_; }
  const std::shared_ptr<ui::Button>& btnLastAdd() const { return btnLastAdd_; }
  const std::shared_ptr<ui::ScrollView>& svCarPhoto() const { return svCarPhoto_; }
  // The last upload summary shown.
  const std::shared_ptr<ui::BannerView>& miniNoti() const { return miniNoti_; }

  // ---- For the tiles and the strip itself ----
  // Adds a tile for the name; a local name without its file is ignored.
  void addCarPhotoName(const std::string& name);
  // The user confirmed deleting the photo.
  void delCarPhotoName(const std::string& name);
  void firstCarPhotoName(const std::string& name);
  // The first tile shows the first-photo badge, no other.
  void setFirstImageIcon();
  // Moves the cached file of `oldName` to `newName` and renames it in imgUrls, telling the owner;
  // whether the file moved (the name changes either way: the server holds the photo).
  bool replaceImgUrlsOfString(const std::string& oldName, const std::string& newName);
  // Slot `count` of the scroll view.
  ui::Rect frameWhitCarPhotoCount(long count) const;
  // The add button's action.
  void chooseImage();
  // Picked album photos or camera results.
  void saveImages(const Photos& photos);
  // Store each photo on the calling thread (kinds 2 and 4); the stored names joined by ",".
  static std::string saveCameraImages(const PhotoEntries& entries);
  static std::string saveAlbumImages(const std::vector<device::AlbumPick>& picks);
  // Records for the smear editor: the camera's full image, the album's screen-sized image.
  static std::vector<std::shared_ptr<TQImageModelOld>> getModelImagesDic(
      const PhotoEntries& entries);
  static std::vector<std::shared_ptr<TQImageModelOld>> getModelImagesAssetModel(
      const std::vector<device::AlbumPick>& picks);
  // Processes the batch off the main loop under the progress alert, then uploads.
  void startSavingImages(const Photos& photos);
  // Scales, encodes and stores one photo, then adds its tile to the strip on the main loop; NO
  // when it could not be stored. Any thread.
  static bool saveImage(const std::weak_ptr<TQUploadPhotosView>& strip,
                        const std::shared_ptr<ui::Image>& image);
  // One step of the upload sequence.
  void startUploadImages();

  // ---- TQCarPhotoEditViewDelegate: edited or not, the photos handed back are stored ----
  void TQCarPhotoEditViewDidFinishEditingPhotos(TQCarPhotoEditView& editor,
                                                const TQPhotoArray& photos) override;
  void TQCarPhotoEditViewCancelledWithOrignalArray(TQCarPhotoEditView& editor,
                                                   const TQPhotoArray& photos) override;

  // ---- AMPhotoPickerControllerDelegate ----
  void photoPickerControllerDidFinishPickingMediaWithInfos(AMPhotoPickerController& camera,
                                                           const PhotoEntries* infos) override;
  void photoPickerControllerDidCancel(AMPhotoPickerController& camera) override;
  bool respondsToBeyondMaxNumber() const override { return true; }
  void photoPickerControllerBeyondMaxNumber(AMPhotoPickerController& camera) override;

 private:
  static Ptr make(const ui::Rect& frame, unsigned style, bool isBusiness,
                  const std::optional<std::string>& names,
                  const std::optional<std::string>& tips = std::nullopt);
  void initView(unsigned style, bool isBusiness, const std::optional<std::string>& names);
  void makeLabels();
  void updateContentSize(bool scroll);
  void showLabels(bool show);
  void showSummary();
  void finishProcessing();
  void openSmearEditor(const Photos& photos);
  // The kind's limits (kNoLimit for none).
  long long addButtonLimit() const;
  long long pickerLimit() const;
  bool ownerTakesPicks() const;
  bool ownerTakesDeletions() const;
  // By value: the tile leaves the list it may come from.
  void removeTile(std::shared_ptr<TQCarPhotoView> tile);

  unsigned viewStyle_ = TQUploadPhotosViewStyleCarPhoto;
  bool isBusiness_ = false;
  std::optional<std::string> tips_;
  bool unable_ = false;
  std::weak_ptr<TQUploadPhotosViewDelegate> delegate_;
  std::vector<std::shared_ptr<TQCarPhotoView>> arrCarPhotos_;
  std::vector<std::string> imgUrls_;
  // The strip's lock: around every change and read of the names.
  mutable std::recursive_mutex lock_;
  std::string sellerImgUrl_;
  long uploadIndex_ = 0;
  bool needUpload_ = false;
  bool isStopCarPhotoRequest_ = false;
  int currentTag_ = 0;
  double photoSpace_ = 0;
  std::shared_ptr<ui::ScrollView> svCarPhoto_;
  std::shared_ptr<ui::Button> btnLastAdd_;
  std::shared_ptr<ui::Label> labTips_;
  std::shared_ptr<ui::Label> subLabTips_;
  std::shared_ptr<ui::BannerView> miniNoti_;
  std::shared_ptr<ui::ProgressAlertView> processingAlert_;
};
