/*
 * Runs the republish form for one car, from building the screen to posting the signed update. The
 * car comes from create or, on first show, from the screen's arguments, and createSubViews then
 * builds the card, form and submit button. A tap on a photo tile leads through a sheet to the
 * camera or album, and photoType_ remembers which tile the picture is for until it reaches
 * saveImage. Submitting reads the fields back, checks them and passes the server's answer to
 * submitted, which updates the shared car model and informs the delegate. keyboardHeight_ records
 * the keyboard height the layout was last adjusted to.
 */
#include "app/publishing/TQCarRePublishViewController.h"

#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/network/TQResponseModel.h"
#include "app/core/util/CarInfoEditTexts.h"
#include "app/core/util/OMG.h"
#include "app/core/util/StringUtil.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQCarSourceUploadView.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQCarRePublishViewControllerDelegate.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/BUIView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/notification_center.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/device/image_picker_controller.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQCarRePublishViewController)

namespace {

// The card's own style in the sold list: photo, title, mileage and year, price, no buttons.
constexpr unsigned kCardStyle = 3;
// Also decides where the form starts: 84 plus a gap of 10 puts it at 94 inside the scroll view.
constexpr double kCardHeight = 84;
// Counted in characters including the dot, so 9999.99 just fits.
constexpr size_t kRepublishPriceLimit = 7;
constexpr double kRepublishPriceCeiling = 10000;
// The focused field is kept this far above the keyboard.
constexpr double kFieldMargin = 88;

void toastRepublish(const std::string& message) {
  AMToastView::toastView()->showMessage(message, ui::Image::named(AMToastView::kErrorIconName), 2);
}

// Field ranges count UTF-16 units while the strings are UTF-8, so the byte position is turned into
// the UTF-16 length of the text before it. In "万1." the dot is at byte 4 and the answer is 2. A
// character that is not found stays npos.
size_t utf16Find(const std::string& text, char c) {
  const size_t byte = text.find(c);
  return byte == std::string::npos ? std::string::npos : base::utf16Length(text.substr(0, byte));
}

// Builds the text the field would hold after the edit, so the rules can judge the result before it
// is shown. Both ends of the range are converted to byte offsets first, because a UTF-16 index
// used directly would cut inside a multi-byte character.
std::string replacedRange(const std::string& text, ui::Range range,
                          const std::string& replacement) {
  const size_t from = ui::utf8OffsetOfUtf16Index(text, range.location);
  const size_t to = ui::utf8OffsetOfUtf16Index(text, range.end());
  return text.substr(0, from) + replacement + text.substr(to);
}

// The bytes are read as unsigned char because isalnum must not be given a negative value, which a
// byte of non-ASCII text can be in a plain char. An empty text passes, so deletions are accepted.
bool lettersAndDigitsOnly(const std::string& text) {
  for (unsigned char c : text)
    if (!std::isalnum(c)) return false;
  return true;
}

}  // namespace

// With a car the subviews are built at once; without one the screen stays empty and viewWillShow
// looks for the car in the arguments.
std::shared_ptr<TQCarRePublishViewController> TQCarRePublishViewController::create(
    const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> car) {
  auto screen = ui::makeView<TQCarRePublishViewController>(frame);
  screen->mCarSource_ = std::move(car);
  if (screen->mCarSource_) screen->createSubViews();
  return screen;
}

TQCarRePublishViewController::~TQCarRePublishViewController() = default;

void TQCarRePublishViewController::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  // The form doubles as the mark that the screen is built. A screen that received its car through
  // create therefore never reads its arguments, and one that found no car tries again at the next
  // show.
  if (vRepublish_) return;
  mCarSource_ = screen_arguments::object<TQCarInfoEditModel>(*this, "mCarSource");
  // An opener without the model object (a script) may hand the car's fields instead.
  const base::Json& fields = base::member(screen_arguments::of(*this), "mCarSource");
  // The model object wins over plain fields. The display texts are filled in before createSubViews
  // hands the model to the card and the form.
  if (!mCarSource_ && fields.is_object()) {
    mCarSource_ = TQCarInfoEditModel::initWithJson(fields);
    CarInfoEditTexts::setTextValue(*mCarSource_);
  }
  // Replaces the delegate only when the arguments carry one, so one set earlier through
  // setDelegate survives.
  if (auto delegate =
          screen_arguments::delegate<TQCarRePublishViewControllerDelegate>(*this, "delegate"))
    delegate_ = delegate;
  if (mCarSource_) createSubViews();
}

std::shared_ptr<TQCarRePublishViewControllerDelegate> TQCarRePublishViewController::delegate()
    const {
  return delegate_.lock();
}

void TQCarRePublishViewController::setDelegate(
    const std::shared_ptr<TQCarRePublishViewControllerDelegate>& delegate) {
  delegate_ = delegate;
}

void TQCarRePublishViewController::createSubViews() {
  const double width = bounds().size.width;
  const double height = bounds().size.height;
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  // The tokens are kept in a member so that they live as long as the screen does.
  observations_ = ViewUtil::observeKeyboard(*this);

  tbTop_ = TQTopBar::create({0, 0, width, 64});
  tbTop_->setLetfTitle("返回");
  tbTop_->btnTitle()->setTitle("重新发布", ui::ControlState::Normal);
  tbTop_->btnLeft()->setTag(1);
  tbTop_->btnLeft()->addTarget(this, &TQCarRePublishViewController::onClickTopBar,
                               ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);

  svMain_ = ui::ScrollView::create({0, 64, width, height - 64});
  svMain_->setShowsVerticalScrollIndicator(false);
  addSubview(svMain_);
  cvCarSource_ = TQCarSourceViewCell::create(TQCarSourceViewCell::kClassName, kCardStyle, width);
  cvCarSource_->setFrame({0, 0, width, kCardHeight});
  cvCarSource_->setBackgroundColor(ui::Color::white());
  cvCarSource_->setCarInfo(mCarSource_, kCardStyle);
  svMain_->addSubview(cvCarSource_);

  // The 100 is only the height passed in. The submit button is placed from the form's frame as it
  // stands after creation, so this has to come before the button.
  vRepublish_ = TQCarRePublishView::create({0, kCardHeight + 10, width, 100}, mCarSource_);
  vRepublish_->setDelegate(std::static_pointer_cast<TQCarRePublishViewController>(self()));
  svMain_->addSubview(vRepublish_);
  // Starting values from the car. When a VIN is on file the form has no VIN field, and this copy
  // is what gets submitted.
  strPrice_ = base::stringValue(mCarSource_->bookprice);
  strVinCode_ = mCarSource_->vincode;

  btnUpload_ = ui::Button::create({15, vRepublish_->frame().maxY() + 20, width - 30, 45});
  btnUpload_->setBackgroundColor(ui::Color::fromRGB(11, 149, 255));
  btnUpload_->setTitle("提交", ui::ControlState::Normal);
  btnUpload_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  btnUpload_->titleLabel()->setFont(ui::Font::systemFont(18));
  btnUpload_->layer()->setCornerRadius(5);
  btnUpload_->addTarget(this, &TQCarRePublishViewController::onClickBtnUpload,
                        ui::ControlEvent::TouchUpInside);
  svMain_->addSubview(btnUpload_);
  svMain_->setContentSize({width, btnUpload_->frame().maxY() + 80});

  // A missing picture counts as zero size, which still leaves a button of 10 by 10 points.
  auto image = ui::Image::named("keboard_off_btn");
  const ui::Size size = image ? image->size() : ui::Size{};
  // Parked just under the bottom edge and fully transparent; keyboardWillShow raises it and
  // keyboardWillHide puts it back at this height.
  btnCloseKeyboard_ =
      ui::Button::create({width - size.width, height, size.width + 10, size.height + 10});
  btnCloseKeyboard_->setImage(image, ui::ControlState::Normal);
  btnCloseKeyboard_->setAlpha(0);
  btnCloseKeyboard_->addTarget(this, &TQCarRePublishViewController::onClickCloseKeyboard,
                               ui::ControlEvent::TouchUpInside);
  addSubview(btnCloseKeyboard_);
}

void TQCarRePublishViewController::onClickTopBar() {
  if (!OMG::isValidClick()) return;
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

// ---- Field rules

bool TQCarRePublishViewController::acceptsEdit(ui::TextField& field, ui::Range range,
                                               const std::string& replacement) {
  const std::string& text = field.text();
  const size_t dot = utf16Find(text, '.');
  const size_t length = base::utf16Length(text);
  if (dot != std::string::npos && replacement == ".") return false;
  // At most two decimals: in "12.34" the dot is at 2 and the length is 5, so 5 - 2 - 1 gives 2 and
  // typing behind the dot is refused. Typing before the dot and deleting are not stopped here.
  if (dot != std::string::npos && range.location > dot && !replacement.empty() &&
      length - dot - 1 >= 2)
    return false;
  const int tag = field.tag();
  // The rules above hold for a field with any tag; those below apply to the price and VIN fields
  // alone.
  if (tag != TQCarRePublishView::kPriceTag && tag != TQCarRePublishView::kVinTag) return true;
  if (text.empty() && replacement == ".") return false;
  if (text == "0" && !replacement.empty() && replacement != ".") return false;
  const std::string changed = replacedRange(text, range, replacement);
  if (tag == TQCarRePublishView::kVinTag) {
    // The length is checked on the resulting text, so replacing a selection in a full VIN is
    // possible, while the character check looks only at what is being inserted.
    if (base::utf16Length(changed) > TQCarRePublishView::kVinLength ||
        !lettersAndDigitsOnly(replacement))
      return false;
    const std::string upper = TQCarRePublishView::upperCased(changed);
    // A shorter VIN is left to the field, which applies the edit as typed.
    if (base::utf16Length(upper) != TQCarRePublishView::kVinLength) return true;
    // The seventeenth character completes the VIN: the field shows it upper-cased at once.
    field.setText(upper);
    // Refused although the text was taken: setText has already written the whole result, and
    // accepting would let the field insert the replacement a second time.
    return false;
  }
  if (!replacement.empty() && replacement.back() == ' ') return false;
  if (length + base::utf16Length(replacement) > kRepublishPriceLimit) return false;
  // Judges the text after the edit, so a deletion can be refused too: removing the dot from
  // 1234.56 would leave 123456, which is over the ceiling.
  return base::doubleValueOfText(changed) < kRepublishPriceCeiling;
}

bool TQCarRePublishViewController::carRePublishViewShouldChangeCharacters(
    TQCarRePublishView&, ui::TextField& field, ui::Range range, const std::string& replacement) {
  return acceptsEdit(field, range, replacement);
}

void TQCarRePublishViewController::carRePublishViewDidEndEditing(TQCarRePublishView&,
                                                                 ui::TextField& field) {
  // Keeps the copies current whenever a field loses focus. onClickBtnUpload reads the fields
  // again, so a tap on submit does not depend on this having run.
  if (field.tag() == TQCarRePublishView::kPriceTag) strPrice_ = field.text();
  if (field.tag() == TQCarRePublishView::kVinTag) strVinCode_ = field.text();
}

// ---- Photos

void TQCarRePublishViewController::carRePublishViewDidSelectUploadView(
    TQCarRePublishView&, TQCarSourceUploadView& tile) {
  // The plate tile is asked directly whether it shows a photo, while for the licence tile the form
  // answers through canChangeLicenseImage.
  selectTile(tile, kPlatePhoto, !tile.placeholderImage());
}

void TQCarRePublishViewController::carRePublishViewDidSelectUploadLicenseView(
    TQCarRePublishView& view, TQCarSourceUploadView& tile) {
  selectTile(tile, kLicensePhoto, view.canChangeLicenseImage());
}

void TQCarRePublishViewController::selectTile(TQCarSourceUploadView& tile, unsigned type,
                                              bool showsPhoto) {
  endEditing(true);
  // Has to be recorded before any picker opens, because the camera and album callbacks carry no
  // tile and read the type from here.
  photoType_ = type;
  // A tile in this state goes straight to uploadImage with the photo it holds, and no sheet is
  // shown.
  if (tile.uploadState() == 2) return tile.uploadImage(nullptr, nullptr, nullptr);
  if (showsPhoto) return showChangeSheet(type);
  showPickSheet(type);
}

void TQCarRePublishViewController::showPickSheet(unsigned type) {
  photoType_ = type;
  auto sheet =
      ui::ActionSheet::create(std::nullopt, nullptr, "取消", std::nullopt, {"拍照", "相册选择"});
  // The sheet's callback holds the screen weakly, so it does nothing if the screen has gone. An
  // index other than 0 or 1, such as a cancel, is ignored.
  BUIView::showInView(*sheet, self(), [weak = weakSelf()](long index) {
    auto self = std::static_pointer_cast<TQCarRePublishViewController>(weak.lock());
    if (!self) return;
    if (index == 0) self->takePhoto();
    if (index == 1) self->pickerPhoto();
  });
}

void TQCarRePublishViewController::showChangeSheet(unsigned type) {
  photoType_ = type;
  auto sheet =
      ui::ActionSheet::create(std::nullopt, nullptr, "取消", std::nullopt, {"更换照片", "删除"});
  BUIView::showInView(*sheet, self(), [weak = weakSelf(), type](long index) {
    auto self = std::static_pointer_cast<TQCarRePublishViewController>(weak.lock());
    if (!self) return;
    // Replacing deletes nothing yet: the old photo stays in the tile until a new one is picked, so
    // cancelling the second sheet keeps it.
    if (index == 0) self->showPickSheet(type);
    if (index != 1) return;
    if (type == kLicensePhoto) return self->vRepublish_->deleteLicense();
    self->vRepublish_->deletePhoto();
  });
}

void TQCarRePublishViewController::takePhoto() {
  auto camera = AMPhotoPickerController::create(kSingleShotCamera);
  camera->setPhotoDelegate(std::static_pointer_cast<TQCarRePublishViewController>(self()));
  camera->setSourceType(device::ImagePickerSourceType::Camera);
  camera->setMaxPickerNumber(1);
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->presentViewController(camera, true);
}

void TQCarRePublishViewController::pickerPhoto() {
  // The album takes its size from the navigator's main view, which is why a missing navigator ends
  // the method before anything is created.
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto album = TQAllPhotosView::create(navigator->vMain()->bounds(), nullptr);
  album->setViewStyle(TQAllPhotosView::kDelegateStyle);
  album->setSingleSelection(true);
  album->setMaxPickerNumber(1);
  album->setDelegate(std::static_pointer_cast<TQCarRePublishViewController>(self()));
  navigator->openView(album, 4, 0);
}

void TQCarRePublishViewController::photoPickerControllerDidFinishPickingMediaWithInfos(
    AMPhotoPickerController& camera, const PhotoEntries* infos) {
  // The list may be null, in which case nothing is saved and the camera is still dismissed.
  if (infos)
    for (const auto& entry : *infos) saveImage(entry->originalImage, photoType_ == kLicensePhoto);
  camera.dismissViewController(true);
}

void TQCarRePublishViewController::photoPickerControllerDidCancel(AMPhotoPickerController& camera) {
  camera.dismissViewController(true);
}

void TQCarRePublishViewController::photoPickerControllerBeyondMaxNumber(AMPhotoPickerController&) {
  toastRepublish("最多只能选择1张照片");
}

void TQCarRePublishViewController::tqImagePickerController(TQAllPhotosView& view,
                                                           const PhotoEntries& infos) {
  // Works on its own copy of the list, so the loop stays valid if the list behind the reference
  // changes while saveImage runs.
  const PhotoEntries picked = infos;
  for (const auto& entry : picked) saveImage(entry->originalImage, photoType_ == kLicensePhoto);
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(view.self(), 4);
}

void TQCarRePublishViewController::saveImage(const std::shared_ptr<ui::Image>& image,
                                             bool isLicense) {
  if (!image) return;
  const auto name = LocalPhotoFiles::save(image, false);
  if (!name) return;
  // The form answers null when it has no such tile, for instance the licence tile of a car whose
  // licence photo is on file.
  auto tile = isLicense ? vRepublish_->addLicensePhoto(image) : vRepublish_->addUploadPhoto(image);
  if (!tile) return;
  // Set after the form has put the new photo in, since that step removes the tile's previous local
  // file, and before the upload starts.
  tile->setStrImageLocal(name);
  tile->uploadImage(nullptr, nullptr, nullptr);
}

// ---- Submitting

void TQCarRePublishViewController::onClickBtnUpload() {
  if (!OMG::isValidClick()) return;
  // The checks run in the order price, VIN, plate photo, and the first failure shows its message
  // and stops the submission. A price made of blanks counts as empty.
  if (auto field = vRepublish_->priceField()) {
    strPrice_ = field->text();
    if (StringUtil::trim(*strPrice_).empty()) return toastRepublish("请填写售价");
  }
  if (auto field = vRepublish_->vinField()) {
    strVinCode_ = field->text();
    if (strVinCode_->empty()) return toastRepublish("请填写VIN码");
  }
  const auto photo = vRepublish_->getPhotosUrl();
  if (!photo || photo->empty()) return toastRepublish(kPhotoMissing);

  AMToastView::toastView(true)->showLoading("正在提交中...", [] {});
  // Copied for the reply callback, so the model later receives the price that was sent even if the
  // field has been edited meanwhile.
  const std::string price = strPrice_.value_or("");
  base::Json params = base::Json::object();
  params["carid"] = mCarSource_->carid;
  params["price"] = price;
  // Prefers the entered or seeded VIN, then the car's own, and sends an empty text when neither
  // exists.
  params["vincode"] =
      strVinCode_ && !strVinCode_->empty() ? *strVinCode_ : mCarSource_->vincode.value_or("");
  params["sourcepic"] = *photo;
  // The licence photo is optional: without an uploaded one the key is left out instead of being
  // sent empty.
  if (auto license = vRepublish_->getLicenseImageUrl()) params["vinpic"] = *license;
  // The parameters are signed here, so every key must be in place before this call. The reply
  // callback holds the screen weakly, and the error callback needs no screen at all.
  TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIServers::apiHost(), "/wdx/v14", "/car/updatecar.ashx"),
      TQAPIHelper::signParams(params, TQAPIHelper::kNeedOption), KZHttpRequest::kMethodPost,
      [weak = weakSelf(), price](const auto&, const TQResponseModel& envelope, const auto&) {
        if (auto self = std::static_pointer_cast<TQCarRePublishViewController>(weak.lock()))
          self->submitted(envelope.returncode == 0, price);
      },
      [](const auto&, const base::Error&) { toastRepublish(kFailed); });
}

void TQCarRePublishViewController::submitted(bool accepted, const std::string& price) {
  // A strong reference for the whole method: closing the view may drop the last other owner, and
  // members are still used afterwards.
  auto self = std::static_pointer_cast<TQCarRePublishViewController>(this->self());
  if (accepted) {
    // The model is shared with whoever opened the screen. Number and text are changed together,
    // and before the delegate is called, so that it finds the new price in both.
    mCarSource_->bookprice = base::doubleValueOfText(price);
    mCarSource_->bookpriceText = price;
    AMToastView::toastView()->showMessage("重新发布成功，库存车需要审核，请耐心等待",
                                          ui::Image::named(AMToastView::kSuccessIconName), 2);
    if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self, 1);
  } else {
    toastRepublish(kFailed);
  }
  // The delegate hears of a rejection as well, and in that case the screen stays open for another
  // try.
  if (auto delegate = delegate_.lock()) {
    delegate->carRePublishViewController(*this, mCarSource_, accepted);
  } else if (accepted) {
    // The list that hears the outcome tells the tabs that count the dealer's cars; without one,
    // the screen tells them itself.
    base::NotificationCenter::defaultCenter().post("refreshCarStatus", nullptr, {{"style", 1}});
  }
}

// ---- The keyboard

void TQCarRePublishViewController::keyboardWillShow(const ui::KeyboardInfo& keyboard) {
  const double height = keyboard.endFrame.size.height;
  // Repeated notices with an unchanged height are dropped, so the content is not scrolled again.
  if (height == keyboardHeight_) return;
  keyboardHeight_ = height;
  auto responder = ViewUtil::subviewWithFirstResponder(*this);
  if (!responder) return;
  const ui::Rect field = responder->convertRectToView(responder->bounds(), svMain_.get());
  // Scrolls only when the field would be covered. With a scroll view 603 high, a keyboard of 216
  // and no offset, 387 points stay visible; a field at 400 that is 40 high needs 400 + 88 + 40 =
  // 528, so the shortfall is -141 and the offset becomes 141. The block captures locals by
  // reference and so relies on animate running it before returning.
  ui::View::animate(keyboard.animationDuration, [&] {
    ViewUtil::raiseAboveKeyboard(*btnCloseKeyboard_, bounds().size.height, height);
    ViewUtil::setBottomInset(*svMain_, height);
    const ui::Point offset = svMain_->contentOffset();
    const double shortfall = (svMain_->frame().size.height - height) -
                             (field.origin.y - offset.y + kFieldMargin + field.size.height);
    if (shortfall < 0) svMain_->setContentOffset({offset.x, offset.y - shortfall});
  });
}

void TQCarRePublishViewController::keyboardWillHide(const ui::KeyboardInfo& keyboard) {
  if (keyboardHeight_ == 0) return;
  // Back to zero so that the next show is handled even when the keyboard has the same height as
  // before.
  keyboardHeight_ = 0;
  ui::View::animate(keyboard.animationDuration, [&] {
    ui::Rect frame = btnCloseKeyboard_->frame();
    frame.origin.y = bounds().size.height;
    btnCloseKeyboard_->setFrame(frame);
    btnCloseKeyboard_->setAlpha(0);
    ViewUtil::setBottomInset(*svMain_, 0);
  });
}
