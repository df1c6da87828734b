/*
 * Runs the screen that reports a car as sold: it vets edits, attaches photos, and posts the sale.
 * A tap on a tile records which slot is meant, and the action sheets, camera and album then all
 * end in one saving step that stores the photo, puts it on a tile and starts its upload.
 * Submitting copies the fields and raises a waiting flag; the button and the end of an upload both
 * try to send, and the request leaves once no tile is uploading. Callbacks that may come late hold
 * the screen weakly and do nothing when it is gone.
 */
#include "app/inventory/TQCarSoldViewController.h"

#include <cctype>
#include <cstdlib>

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/OMG.h"
#include "app/core/util/TQUtitly.h"
#include "app/inventory/CloseKeyboardButton.h"
#include "app/inventory/InventoryFormParts.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQCarSourceUploadView.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/BUIView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/device/album_picker_controller.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"

namespace {

constexpr int kCloseToTheRight = 1;
// Exclusive: 9999.99 passes and 10000 is refused. With two decimals the largest price is exactly
// the seven characters allowed below.
constexpr double kPriceLimit = 10000;
constexpr size_t kPriceLength = 7;
constexpr size_t kMobileLength = 11;
// The focused field is kept this far below the top of the scroll view's visible part.
constexpr double kSoldResponderMargin = 88;
constexpr const char* kSoldFailure = "失败啦，再试试";

// The range test must come before the cast. U+0141, for example, would be cut to 0x41, the letter
// A, and pass as a VIN character.
bool isVinCharacter(char16_t c) { return c < 128 && std::isalnum(static_cast<unsigned char>(c)); }

// Works on its own copy and changes ASCII units alone, so other characters, surrogate pairs
// included, come back as they were.
std::string upperAsciiText(std::u16string text) {
  for (char16_t& c : text)
    if (c < 128) c = char16_t(std::toupper(static_cast<unsigned char>(c)));
  return base::fromUtf16(text);
}

}  // namespace

TQCarSoldViewController::~TQCarSoldViewController() = default;

void TQCarSoldViewController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(inventory_form::kScreenBackground);
  const double width = frame.width();
  const TQCarInfoEditModel& car = *mCarSource_;
  // Starting values from the car. The price is read again from its field on submit, but a car that
  // has a VIN gets no VIN field, so the value set here is the one that is sent.
  strPrice_ = base::stringValue(car.bookprice);
  strVinCode_ = car.vincode;

  tbTop_ = inventory_form::topBar(width, "填写售出信息", "返回");
  tbTop_->btnLeft()->addTarget(this, &TQCarSoldViewController::onClickTopBar,
                               ui::ControlEvent::TouchUpInside);
  svMain_ = ui::ScrollView::create(
      {0, inventory_form::kTopBarHeight, width, frame.height() - inventory_form::kTopBarHeight});
  svMain_->setShowsVerticalScrollIndicator(false);
  addSubview(svMain_);
  addSubview(tbTop_);

  cvCarSource_ = TQCarSourceViewCell::create("sold", TQCarStatusListViewStyleSold, width);
  cvCarSource_->setCarInfo(mCarSource_, TQCarStatusListViewStyleSold);
  cvCarSource_->setFrame({0, 0, width, TQCarSourceViewCell::kBodyHeight});
  cvCarSource_->setBackgroundColor(ui::Color::white());
  svMain_->addSubview(cvCarSource_);

  // Each block takes its position from the bottom edge of the one before, so card, form and button
  // must be created in this order, and the content size comes last.
  vSold_ = TQCarSoldView::create({0, cvCarSource_->frame().maxY() + 10, width, 400}, mCarSource_);
  // The form holds its delegate weakly, so the screen owning the form and the form pointing back
  // make no ownership cycle.
  vSold_->setDelegate(std::static_pointer_cast<TQCarSoldViewController>(self()));
  svMain_->addSubview(vSold_);

  btnUpload_ =
      ui::Button::create(ui::ButtonType::Custom, {15, vSold_->frame().maxY() + 20, width - 30, 45});
  btnUpload_->setBackgroundColor(inventory_form::kSubmitBlue);
  btnUpload_->setTitle("提交", ui::ControlState::Normal);
  btnUpload_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  btnUpload_->titleLabel()->setFont(ui::Font::systemFont(18));
  btnUpload_->layer()->setCornerRadius(5);
  btnUpload_->addTarget(this, &TQCarSoldViewController::onClickBtnUpload,
                        ui::ControlEvent::TouchUpInside);
  svMain_->addSubview(btnUpload_);
  svMain_->setContentSize({width, btnUpload_->frame().maxY() + 80});

  closeKeyboard_ = std::make_unique<CloseKeyboardButton>(
      *this, [this](double height, ui::View* responder) { followKeyboard(height, responder); });
}

// Valid only after initWithFrame, which creates the helper; this and keyboardHeight dereference it
// unchecked.
const std::shared_ptr<ui::Button>& TQCarSoldViewController::btnCloseKeyboard() const {
  return closeKeyboard_->button();
}

double TQCarSoldViewController::keyboardHeight() const { return closeKeyboard_->keyboardHeight(); }

// Reserves the keyboard's height at the bottom of the scroll view, then scrolls up just far enough
// to show the focused field. With a scroll view 600 high and a keyboard of 250, 350 stays visible.
// A field 40 high at y 400 with offset 0 gives 400 + 88 + 40 = 528, so the offset grows by 178 and
// the field ends 88 points above the covered part. A field that already fits leaves the offset
// alone, and without a responder only the insets change.
void TQCarSoldViewController::followKeyboard(double height, ui::View* responder) {
  ui::EdgeInsets inset = svMain_->contentInset();
  inset.bottom = height;
  svMain_->setContentInset(inset);
  svMain_->setScrollIndicatorInsets(inset);
  if (!responder) return;
  const ui::Rect frame = responder->convertRectToView(responder->bounds(), svMain_.get());
  const ui::Point offset = svMain_->contentOffset();
  const double bottom = frame.minY() - offset.y + kSoldResponderMargin + frame.height();
  const double visible = svMain_->frame().height() - height;
  if (bottom > visible) svMain_->setContentOffset({offset.x, offset.y + bottom - visible});
}

// Leaving this way tells the delegate nothing; it hears only of answered submits, from didAnswer.
void TQCarSoldViewController::onClickTopBar(ui::Control& sender) {
  if (!OMG::isValidClick() || sender.tag() != 1) return;
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->closeView(self(), kCloseToTheRight);
}

// ---- Input rules

TQCarSoldViewController::InputDecision TQCarSoldViewController::inputRules(
    int tag, const std::string& text, ui::Range range, const std::string& string) {
  // The range is applied to UTF-16 units. In UTF-8 a Chinese character takes three bytes, and the
  // same offsets would cut through it.
  const std::u16string current = base::toUtf16(text);
  const std::u16string typed = base::toUtf16(string);
  // Clamped to the current text, because substr throws when its start lies past the end.
  const size_t location = std::min(range.location, current.size());
  const size_t length = std::min(range.length, current.size() - location);
  const size_t dot = current.find(u'.');
  const InputDecision refuse{false, std::nullopt};

  // These two checks run before the tag is looked at, so they hold for the buyer's name as well.
  // One dot is the limit for typing, and after two decimals nothing more goes in behind it: in
  // "12.34" the dot is at 2 and 5 - 2 = 3 refuses, while "12.3" gives 2 and takes another digit.
  // Deleting stays possible, since typed is then empty.
  if (dot != std::u16string::npos) {
    if (typed == u".") return refuse;
    if (dot < location && !typed.empty() && current.size() - dot > 2) return refuse;
  }
  if (tag == TQCarSoldView::kBuyerNameTag) return {};
  if (tag != TQCarSoldView::kPriceTag && tag != TQCarSoldView::kBuyerMobileTag &&
      tag != TQCarSoldView::kVinTag)
    return {};
  // An empty field takes no lone dot, and a lone "0" can only be deleted or followed by a dot, so
  // "05" cannot be typed. Price, mobile and VIN share both rules.
  if (current.empty() && typed == u".") return refuse;
  if (current == u"0" && !typed.empty() && typed != u".") return refuse;

  const std::u16string edited =
      current.substr(0, location) + typed + current.substr(location + length);
  switch (tag) {
    case TQCarSoldView::kPriceTag:
      if (!typed.empty() && typed.back() == u' ') return refuse;
      if (!typed.empty() && current.size() + typed.size() > kPriceLength) return refuse;
      // Judged on the text as it would become, so a digit put in the middle counts too. Empty text
      // parses as 0, which lets the last character be deleted.
      if (std::strtod(base::fromUtf16(edited).c_str(), nullptr) >= kPriceLimit) return refuse;
      return {};
    case TQCarSoldView::kBuyerMobileTag:
      if (edited.size() > kMobileLength) return refuse;
      // The edit that completes the number is refused and the finished text handed back instead;
      // the caller writes it into the field. Shorter text is left to the field itself.
      if (edited.size() == kMobileLength) return {false, upperAsciiText(edited)};
      return {};
    default:
      // A paste that would exceed 17 characters is refused whole, not cut, and so is one with a
      // single character that is not an ASCII letter or digit.
      if (edited.size() > TQCarSoldView::kVinLength) return refuse;
      for (char16_t c : typed)
        if (!isVinCharacter(c)) return refuse;
      if (edited.size() == TQCarSoldView::kVinLength) return {false, upperAsciiText(edited)};
      return {};
  }
}

bool TQCarSoldViewController::carSoldViewTextFieldShouldChangeCharactersInRange(
    TQCarSoldView&, ui::TextField& field, ui::Range range, const std::string& string) {
  const InputDecision decision = inputRules(field.tag(), field.text(), range, string);
  // A decision with new text always comes with accept false. Were both applied, the typed
  // characters would go in twice.
  if (decision.writeBack) field.setText(*decision.writeBack);
  return decision.accept;
}

void TQCarSoldViewController::carSoldViewTextFieldDidEndEditing(TQCarSoldView&,
                                                                ui::TextField& field) {
  switch (field.tag()) {
    case TQCarSoldView::kPriceTag:
      strPrice_ = field.text();
      break;
    case TQCarSoldView::kBuyerNameTag:
      strBuyerName_ = field.text();
      break;
    case TQCarSoldView::kBuyerMobileTag:
      strBuyerPhone_ = field.text();
      break;
    case TQCarSoldView::kVinTag:
      strVinCode_ = field.text();
      break;
    default:
      break;
  }
}

// ---- Photo slots

void TQCarSoldViewController::carSoldViewDidSelectUploadLicenseView(TQCarSoldView&,
                                                                    TQCarSourceUploadView& tile) {
  endEditing(true);
  // Decides the branch taken later in saveImages and in the delete action, so it must be set
  // before a sheet opens.
  photoType_ = 0;
  // In state 2 a tap starts the upload of the tile's photo again instead of offering a sheet.
  if (tile.uploadState() == 2) return uploadImage(tile);
  if (vSold_->canChangeLicenseImage()) return showReplaceSheet();
  showSourceSheet();
}

void TQCarSoldViewController::carSoldViewDidSelectUploadView(TQCarSoldView&,
                                                             TQCarSourceUploadView& tile) {
  endEditing(true);
  // Held weakly, so a tile removed from the strip in the meantime is not kept alive; later users
  // lock it and cope with none.
  uploadViewTemp_ = std::static_pointer_cast<TQCarSourceUploadView>(tile.shared_from_this());
  photoType_ = 1;
  if (tile.uploadState() == 2) return uploadImage(tile);
  if (tile.btnUpload()->tag() == TQCarSoldView::kAddTileTag) return showSourceSheet();
  showReplaceSheet();
}

// The slot type is checked first because a licence tap leaves the tile of an earlier proof tap in
// place.
bool TQCarSoldViewController::isAddingProofPhotos() const {
  auto tile = uploadViewTemp_.lock();
  return photoType_ == 1 && tile && tile->btnUpload()->tag() == TQCarSoldView::kAddTileTag;
}

// A licence or a replacement takes one photo. Adding takes what is left: with one photo in the
// strip, 3 - 1 = 2. The add tile exists only below three photos, so the unsigned subtraction does
// not wrap.
unsigned TQCarSoldViewController::maxPickerNumber() const {
  if (!isAddingProofPhotos()) return 1;
  return unsigned(TQCarSoldView::kMaxPhotos - vSold_->pickedPhotosCount());
}

void TQCarSoldViewController::showSourceSheet() {
  auto sheet =
      ui::ActionSheet::create(std::nullopt, nullptr, "取消", std::nullopt, {"拍照", "相册选择"});
  BUIView::showInView(*sheet, self(), [weak = weakSelf()](long index) {
    auto self = weak.lock();
    if (!self) return;
    if (index == 0) self->takePhoto();
    if (index == 1) self->pickerPhoto();
  });
}

void TQCarSoldViewController::showReplaceSheet() {
  auto sheet =
      ui::ActionSheet::create(std::nullopt, nullptr, "取消", std::nullopt, {"更换照片", "删除"});
  BUIView::showInView(*sheet, self(), [weak = weakSelf()](long index) {
    auto self = weak.lock();
    if (!self) return;
    // The second sheet works on the same slot, since the slot type and tile remembered at the tap
    // are still set.
    if (index == 0) return self->showSourceSheet();
    if (index != 1) return;
    if (self->photoType_ == 0) return self->vSold_->deleteLicense();
    if (auto tile = self->uploadViewTemp_.lock()) self->vSold_->deletePhoto(*tile);
  });
}

void TQCarSoldViewController::takePhoto() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto camera = AMPhotoPickerController::create(kSingleShotCamera);
  camera->setPhotoDelegate(std::static_pointer_cast<TQCarSoldViewController>(self()));
  camera->setSourceType(device::ImagePickerSourceType::Camera);
  camera->setMaxPickerNumber(maxPickerNumber());
  navigator->presentViewController(camera, true);
}

void TQCarSoldViewController::pickerPhoto() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto album = device::AlbumPickerController::create();
  album->setMaximumNumberOfSelection(int(maxPickerNumber()));
  album->setCompletion([weak = weakSelf()](std::optional<std::vector<device::AlbumPick>> picks) {
    auto self = weak.lock();
    // No result and an empty selection both end here without touching a tile.
    if (!self || !picks || picks->empty()) return;
    std::vector<std::shared_ptr<ui::Image>> images;
    for (const auto& pick : *picks) images.push_back(pick.fullResolutionImage);
    self->saveImages(images);
  });
  navigator->presentViewController(album, true);
}

void TQCarSoldViewController::photoPickerControllerDidFinishPickingMediaWithInfos(
    AMPhotoPickerController& camera, const PhotoEntries* infos) {
  std::vector<std::shared_ptr<ui::Image>> images;
  if (infos) {
    for (const auto& entry : *infos) images.push_back(entry->originalImage);
  }
  // With no infos the list is empty and this does nothing; the camera is dismissed either way.
  saveImages(images);
  camera.dismissViewController(true);
}

void TQCarSoldViewController::photoPickerControllerDidCancel(AMPhotoPickerController& camera) {
  camera.dismissViewController(true);
}

void TQCarSoldViewController::photoPickerControllerBeyondMaxNumber(AMPhotoPickerController&) {
  inventory_form::showError(isAddingProofPhotos() ? "最多只能添加3张照片" : "最多只能添加1张照片");
}

// ---- Keeping and uploading

void TQCarSoldViewController::saveImages(const std::vector<std::shared_ptr<ui::Image>>& images) {
  const bool isLicense = photoType_ == 0;
  // Read once before the loop, because adding a photo alters the strip and the add tile itself;
  // asked again halfway, the answer could change and the remaining photos would take the replace
  // branch.
  const bool adding = isAddingProofPhotos();
  auto replaced = uploadViewTemp_.lock();
  for (const auto& image : images) {
    if (!image) continue;
    // A name no other file has, even for photos of one pick kept within one millisecond.
    const auto name = LocalPhotoFiles::save(image, false);
    if (!name) continue;
    std::shared_ptr<TQCarSourceUploadView> target;
    if (isLicense) {
      target = vSold_->addLicensePhoto(image);
    } else if (adding) {
      target = vSold_->addUploadPhoto(image);
    } else if (replaced) {
      replaced->reloadUpLoadImage(TQUtitly::scaleImage(image, {800, 600}, false));
      vSold_->replaceUploadPhoto(*replaced);
      target = replaced;
    }
    // There is no tile for the photo, for instance when the add tile is gone or the tile to
    // replace no longer exists. The file just saved is deleted so that it does not stay behind
    // unused.
    if (!target) {
      TQCacheManager::deleteImageWhitName(*name);
      continue;
    }
    // The tile gets its local file name before its upload starts.
    target->setStrImageLocal(*name);
    uploadImage(*target);
  }
}

// Success and failure end alike, so a failed upload does not hold back a waiting submit. The tile
// must have left state 1 by the time it calls back, or sendWhenUploaded would go on waiting for
// it.
void TQCarSoldViewController::uploadImage(TQCarSourceUploadView& tile) {
  auto ended = [weak = weakSelf()] {
    if (auto self = weak.lock()) self->sendWhenUploaded();
  };
  tile.uploadImage(
      {}, [ended](TQCarSourceUploadView&) { ended(); },
      [ended](const std::optional<base::Error>&, TQCarSourceUploadView&) { ended(); });
}

// ---- Submit

void TQCarSoldViewController::onClickBtnUpload() {
  if (!OMG::isValidClick()) return;
  const std::string price = vSold_->field(TQCarSoldView::kPriceTag)->text();
  // A price of nothing but spaces counts as missing.
  if (base::replaceAll(price, " ", "").empty()) return inventory_form::showError("请填写售价");
  // The fields are read directly, so the values do not depend on the focused field having ended
  // its editing.
  strPrice_ = price;
  strBuyerName_ = vSold_->field(TQCarSoldView::kBuyerNameTag)->text();
  strBuyerPhone_ = vSold_->field(TQCarSoldView::kBuyerMobileTag)->text();
  if (auto vin = vSold_->field(TQCarSoldView::kVinTag)) strVinCode_ = vin->text();
  AMToastView::toastView(true)->showLoading("正在提交中...", [] {});
  // Must be set before the call, which returns at once without it. With nothing uploading the
  // request goes out immediately.
  submitWaiting_ = true;
  sendWhenUploaded();
}

// Called on submit and after each upload. With two photos still uploading at the submit, that call
// and the one after the first upload return early, and the one after the second sends.
void TQCarSoldViewController::sendWhenUploaded() {
  if (!submitWaiting_) return;
  std::vector<std::shared_ptr<TQCarSourceUploadView>> tiles = vSold_->photoTiles();
  if (auto licence = vSold_->vUploadDriverlicense()) tiles.push_back(licence);
  for (const auto& tile : tiles)
    if (tile->uploadState() == 1) return;
  // Cleared before sending, so an upload that ends later cannot send the same submit again.
  submitWaiting_ = false;
  sendSold();
}

void TQCarSoldViewController::sendSold() {
  base::Json params = base::Json::object();
  api::put(params, "carid", mCarSource_->carid);
  api::put(params, "price", api::parameter(strPrice_));
  api::put(params, "buyname", api::parameter(strBuyerName_));
  api::put(params, "buymobile", api::parameter(strBuyerPhone_));
  api::put(params, "vincode", api::parameter(strVinCode_));
  // Set directly, so the key is present even without proof photos, as "".
  params["sourcepic"] = vSold_->getPhotosUrl();
  auto licence = vSold_->getLicenseImageUrl();
  // Without a newly uploaded licence photo the car's stored one is sent.
  api::put(params, "vinpic", api::parameter(licence ? licence : mCarSource_->driverlicenseimage));
  const auto& endpoint = api::markCarSaledV14;
  TQBaseModel::requestWithUrl(
      endpoint.url(), TQAPIHelper::signParams(params, TQAPIHelper::kNeedOption), endpoint.method,
      [weak = weakSelf()](const auto&, const TQResponseModel& envelope, const auto&) {
        if (auto self = weak.lock()) self->didAnswer(envelope.returncode == 0);
      },
      [](const auto&, const base::Error&) { inventory_form::showError(kSoldFailure); });
}

// The caller's locked pointer keeps the screen alive through closing and the delegate call, which
// still receives a reference to it. On failure the screen stays open, and the delegate is told
// false.
void TQCarSoldViewController::didAnswer(bool success) {
  if (success) {
    inventory_form::showSuccess("已成功改为已售");
    if (auto navigator = TQViewController::sharedNavigator())
      navigator->closeView(self(), kCloseToTheRight);
  } else {
    inventory_form::showError(kSoldFailure);
  }
  if (auto delegate = this->delegate())
    delegate->carSoldViewController(*this, mCarSource_, success);
}
