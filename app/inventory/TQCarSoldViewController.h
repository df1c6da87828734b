#pragma once
// The screen with which a dealer reports an own car sold: the car's card, the sold form, and
// "提交". It holds the form's logic: the input rules of its fields, taking or picking photos for
// the licence and proof tiles, keeping each photo as a local file and starting its upload, and
// the mark-sold request. A submit waits until no photo is still uploading, so that every photo
// the dealer added and that reached the server goes with it. The outcome of an answered submit
// goes to the delegate.
//
//   auto sold = TQCarSoldViewController::create(bounds(), car);
//   sold->setDelegate(self());
//   navigator->openView(sold, 1, 0);

#include <memory>
#include <optional>
#include <string>

#include "app/inventory/CloseKeyboardButton.h"
#include "app/inventory/TQCarSoldView.h"
#include "app/photos/AMPhotoPickerController.h"
#include "app/uikit/TQView.h"

class TQCarSoldViewController;
class TQCarSourceViewCell;
class TQTopBar;
namespace ui {
class Button;
class Control;
class ScrollView;
}  // namespace ui

class TQCarSoldViewControllerDelegate {
 public:
  virtual ~TQCarSoldViewControllerDelegate() = default;
  virtual void carSoldViewController(TQCarSoldViewController& screen,
                                     const std::shared_ptr<TQCarInfoEditModel>& car,
                                     bool success) = 0;
};

class TQCarSoldViewController : public TQView,
                                public TQCarSoldViewDelegate,
                                public AMPhotoPickerControllerDelegate {
  QV_CLASS(TQCarSoldViewController, TQView)

 public:
  // The camera type of one 4:3 shot handed over at once.
  static constexpr unsigned kSingleShotCamera = 14;
  static constexpr double kCachedEdge = 1200;

  // What the input rules make of one proposed edit of a field (by its tag).
  struct InputDecision {
    bool accept = true;
    // The field's new text when the rules write it themselves (the edit is then refused).
    std::optional<std::string> writeBack;
    bool operator==(const InputDecision&) const = default;
  };
  static InputDecision inputRules(int tag, const std::string& text, ui::Range range,
                                  const std::string& string);

  static std::shared_ptr<TQCarSoldViewController> create(const ui::Rect& frame,
                                                         std::shared_ptr<TQCarInfoEditModel> car) {
    return ui::makeView<TQCarSoldViewController>(frame, std::move(car));
  }
  explicit TQCarSoldViewController(std::shared_ptr<TQCarInfoEditModel> car)
      : mCarSource_(std::move(car)) {}
  ~TQCarSoldViewController() override;
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQCarSoldViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQCarSoldViewControllerDelegate>& delegate) {
    delegate_ = delegate;
  }
  const std::shared_ptr<TQCarInfoEditModel>& mCarSource() const { return mCarSource_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::ScrollView>& svMain() const { return svMain_; }
  const std::shared_ptr<TQCarSourceViewCell>& cvCarSource() const { return cvCarSource_; }
  const std::shared_ptr<TQCarSoldView>& vSold() const { return vSold_; }
  const std::shared_ptr<ui::Button>& btnUpload() const { return btnUpload_; }
  const std::shared_ptr<ui::Button>& btnCloseKeyboard() const;
  double keyboardHeight() const;
  // 0 the licence, 1 a proof photo.
  unsigned photoType() const { return photoType_; }
  const std::optional<std::string>& strPrice() const { return strPrice_; }
  const std::optional<std::string>& strBuyerName() const { return strBuyerName_; }
  const std::optional<std::string>& strBuyerPhone() const { return strBuyerPhone_; }
  const std::optional<std::string>& strVinCode() const { return strVinCode_; }
  // How many photos the camera or album may hand over now.
  unsigned maxPickerNumber() const;

  void onClickTopBar(ui::Control& sender);
  void onClickBtnUpload();

  // TQCarSoldViewDelegate
  bool carSoldViewTextFieldShouldChangeCharactersInRange(TQCarSoldView& view, ui::TextField& field,
                                                         ui::Range range,
                                                         const std::string& string) override;
  void carSoldViewTextFieldDidEndEditing(TQCarSoldView& view, ui::TextField& field) override;
  void carSoldViewDidSelectUploadView(TQCarSoldView& view, TQCarSourceUploadView& tile) override;
  void carSoldViewDidSelectUploadLicenseView(TQCarSoldView& view,
                                             TQCarSourceUploadView& tile) override;

  // AMPhotoPickerControllerDelegate
  void photoPickerControllerDidFinishPickingMediaWithInfos(AMPhotoPickerController& camera,
                                                           const PhotoEntries* infos) override;
  void photoPickerControllerDidCancel(AMPhotoPickerController& camera) override;
  bool respondsToBeyondMaxNumber() const override { return true; }
  void photoPickerControllerBeyondMaxNumber(AMPhotoPickerController& camera) override;

 private:
  bool isAddingProofPhotos() const;
  void showSourceSheet();
  void showReplaceSheet();
  void takePhoto();
  void pickerPhoto();
  void saveImages(const std::vector<std::shared_ptr<ui::Image>>& images);
  void saveImage(const std::shared_ptr<ui::Image>& image, bool isLicense);
  void uploadImage(TQCarSourceUploadView& tile);
  // Sends the request once no tile is uploading; until then the submit waits.
  void sendWhenUploaded();
  void sendSold();
  void didAnswer(bool success);
  void followKeyboard(double height, ui::View* responder);

  std::shared_ptr<TQCarInfoEditModel> mCarSource_;
  std::weak_ptr<TQCarSoldViewControllerDelegate> delegate_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<TQCarSourceViewCell> cvCarSource_;
  std::shared_ptr<TQCarSoldView> vSold_;
  std::shared_ptr<ui::Button> btnUpload_;
  std::unique_ptr<CloseKeyboardButton> closeKeyboard_;
  unsigned photoType_ = 0;
  std::weak_ptr<TQCarSourceUploadView> uploadViewTemp_;
  std::optional<std::string> strPrice_;
  std::optional<std::string> strBuyerName_;
  std::optional<std::string> strBuyerPhone_;
  std::optional<std::string> strVinCode_;
  bool submitWaiting_ = false;
};
