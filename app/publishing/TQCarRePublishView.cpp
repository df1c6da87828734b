/*
 * Builds the form for putting a car on sale again and stacks its rows by a running y, so the
 * view's height follows from its content. The VIN and licence rows appear just when the car lacks
 * those values, and their members stay null otherwise. Edits and upload taps go out to the
 * delegate, which gets pictures back in through addLicensePhoto() and addUploadPhoto(). The VIN
 * text alone is normalized here.
 */
#include "app/publishing/TQCarRePublishView.h"

#include <algorithm>
#include <cctype>

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/StringUtil.h"
#include "app/photos/TQCarSourceUploadView.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQCarRePublishView)

namespace {

const ui::Color kRepublishDark = ui::Color::fromRGB(51, 51, 51);
const ui::Color kRepublishLight = ui::Color::fromRGB(102, 102, 102);
const ui::Color kRepublishLine = ui::Color::fromRGB(211, 211, 211);
constexpr double kRepublishRowHeight = 45;
constexpr double kRepublishTileHeight = 193;

std::shared_ptr<ui::Label> republishLabel(const ui::Rect& frame, const std::string& text,
                                          const ui::Color& color, double size) {
  auto label = ui::Label::create(frame);
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(color);
  label->setBackgroundColor(ui::Color::clear());
  label->setText(text);
  return label;
}

}  // namespace

std::shared_ptr<TQCarRePublishView> TQCarRePublishView::create(
    const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> car) {
  // The car must be stored before createSubViews() runs, since that reads the price, VIN and
  // licence image from it. A null car isn't handled.
  auto view = ui::makeView<TQCarRePublishView>(frame);
  view->mCarSource_ = std::move(car);
  view->createSubViews();
  return view;
}

void TQCarRePublishView::createSubViews() {
  const double width = bounds().size.width;
  const double pixel = 1 / ui::Screen::main().scale();
  labDescribe_ = republishLabel(
      {15, 0, width - 30, 32},
      "该车距上次发布后，在售天数已超过60天，请提交以下信息，供工作人员审核", kRepublishLight, 12);
  labDescribe_->setNumberOfLines(0);
  // Two lines of this font may need a little more than the 32 points the phone gave them.
  labDescribe_->sizeToFit();
  // sizeToFit() may also narrow the label, so the full width is set again and just the measured
  // height is kept, with 32 as the minimum.
  labDescribe_->setFrame({15, 0, width - 30, std::max(32.0, labDescribe_->frame().size.height)});
  addSubview(labDescribe_);

  // The height stays 0 while the rows are added and is set at the end, once y is known.
  auto box = ui::View::create({0, labDescribe_->frame().maxY() + 5, width, 0});
  box->setBackgroundColor(ui::Color::white());
  addSubview(box);
  // Draws a separator at y and returns the position just below it, where the next row starts. At a
  // screen scale of 2, line(45) returns 45.5.
  auto line = [&](double y) {
    box->addSubview(ViewUtil::initLineWithFrame<ui::View>({0, y, width, pixel}, kRepublishLine));
    return y + pixel;
  };

  const std::string unit = "万元";
  const double unitWidth = StringUtil::sizeWithFontEX(unit, ui::Font::systemFont(15)).width;
  // The last argument is the field's right edge, not its width. It stops where the unit label
  // begins, so a long price doesn't run under the unit.
  priceField_ = createRow(*box, 0, "车源售价", width - 15 - unitWidth);
  priceField_->setTag(kPriceTag);
  priceField_->setKeyboardType(ui::KeyboardType::DecimalPad);
  priceField_->setText(mCarSource_->bookpriceText.value_or(""));
  auto unitLabel =
      republishLabel({width - 15 - unitWidth, 0, unitWidth, 44}, unit, kRepublishLight, 15);
  unitLabel->setTextAlignment(ui::TextAlignment::Center);
  box->addSubview(unitLabel);
  double y = line(kRepublishRowHeight);

  // A missing VIN and an empty one count the same. Code that uses vinField_ has to allow for null,
  // as textFieldTextDidChange() does.
  if (mCarSource_->vincode.value_or("").empty()) {
    vinField_ = createRow(*box, y, "VIN码", width);
    vinField_->setTag(kVinTag);
    vinField_->setKeyboardType(ui::KeyboardType::ASCIICapable);
    vinField_->setAutocapitalizationType(ui::TextAutocapitalizationType::AllCharacters);
    vinField_->addTarget(this, &TQCarRePublishView::textFieldTextDidChange,
                         ui::ControlEvent::EditingChanged);
    y = line(y + kRepublishRowHeight);
  }
  if (mCarSource_->driverlicenseimage.value_or("").empty()) {
    vUploadDriverlicense_ = createUploadView(*box, y, kLicensePlaceholder, true);
    // The next row starts from the tile's real bottom edge plus 15, so a change to the tile's
    // height moves everything below it.
    y = line(vUploadDriverlicense_->frame().maxY() + 15);
  }
  vUploadPhoto_ = createUploadView(*box, y, kPhotoPlaceholder, false);
  auto note = republishLabel({15, vUploadPhoto_->frame().maxY() + 5, width - 30, 0},
                             "请上传铭牌上的vin码和Ombrelux或Marlento手机端当天新闻的合照",
                             kRepublishLight, 12);
  note->setNumberOfLines(0);
  note->sizeToFit();
  box->addSubview(note);
  y = line(note->frame().maxY() + 15);

  box->setFrame({0, box->frame().origin.y, width, y});
  // The height passed to create() is replaced here, while the origin and width are kept. A parent
  // should read the frame after creation to place what follows.
  setFrame({frame().origin, {width, box->frame().maxY() + 10}});
}

std::shared_ptr<ui::TextField> TQCarRePublishView::createRow(ui::View& box, double y,
                                                             const std::string& title,
                                                             double fieldRight) {
  const auto font = ui::Font::systemFont(15);
  const double titleWidth = StringUtil::sizeWithFontEX(title, font).width;
  auto label = republishLabel({15, y, titleWidth, kRepublishRowHeight}, title, kRepublishDark, 15);
  box.addSubview(label);
  box.addSubview(ViewUtil::initLineWithFrame<ui::View>(
      {95, y + 10, 1 / ui::Screen::main().scale(), kRepublishRowHeight - 20}, kRepublishLine));
  // The divider is at 95 whatever the title's width, so the fields of all rows start at 107.5.
  // With a fieldRight of 275 the field is 167.5 wide.
  const double x = 95 + 12.5;
  auto field = ui::TextField::create({x, y, fieldRight - x, kRepublishRowHeight});
  field->setFont(font);
  field->setTextColor(kRepublishDark);
  field->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
  field->setDelegate(std::static_pointer_cast<TQCarRePublishView>(self()));
  box.addSubview(field);
  return field;
}

std::shared_ptr<TQCarSourceUploadView> TQCarRePublishView::createUploadView(ui::View& box, double y,
                                                                            const char* placeholder,
                                                                            bool license) {
  const double width = box.bounds().size.width;
  box.addSubview(republishLabel({15, y + 15, 150, 20}, license ? "行驶证（选填）" : "照片",
                                kRepublishDark, 15));
  // The tile begins below the 20-point title: at y + 45 for the licence, y + 50 for the photo.
  auto tile = TQCarSourceUploadView::create(
      {15, y + 15 + 20 + (license ? 10 : 15), width - 30, kRepublishTileHeight});
  tile->setBackgroundColor(ui::Color::clear());
  tile->setPlaceholderImage(placeholder);
  // The view owns the tile and the tile keeps this block, so the view is captured weakly. A tap
  // does nothing once the view is gone or while no delegate is set.
  tile->setUploadBtnBlock([weak = weakSelf(), license](TQCarSourceUploadView& view, ui::Button&) {
    auto self = std::static_pointer_cast<TQCarRePublishView>(weak.lock());
    auto delegate = self ? self->delegate() : nullptr;
    if (!delegate) return;
    if (license) return delegate->carRePublishViewDidSelectUploadLicenseView(*self, view);
    delegate->carRePublishViewDidSelectUploadView(*self, view);
  });
  box.addSubview(tile);
  return tile;
}

std::optional<std::string> TQCarRePublishView::getPhotosUrl() const {
  return vUploadPhoto_ ? vUploadPhoto_->getImageUrl() : std::nullopt;
}

// Also empty when the licence row was left out because the car already has an image, so an empty
// result doesn't prove that the licence is missing.
std::optional<std::string> TQCarRePublishView::getLicenseImageUrl() const {
  return vUploadDriverlicense_ ? vUploadDriverlicense_->getImageUrl() : std::nullopt;
}

// A placeholder in the tile means there is no picture to change yet; without a licence row the
// answer is false.
bool TQCarRePublishView::canChangeLicenseImage() const {
  return vUploadDriverlicense_ && !vUploadDriverlicense_->placeholderImage();
}

std::shared_ptr<TQCarSourceUploadView> TQCarRePublishView::addLicensePhoto(
    const std::shared_ptr<ui::Image>& image) {
  if (!vUploadDriverlicense_) return nullptr;
  // The cached picture is deleted under the name the tile holds now, so this has to come before
  // the tile takes the new image. Callers must expect null when the form has no licence row.
  TQCacheManager::deleteImageWhitName(vUploadDriverlicense_->strImageLocal());
  vUploadDriverlicense_->reloadUpLoadImage(image);
  return vUploadDriverlicense_;
}

std::shared_ptr<TQCarSourceUploadView> TQCarRePublishView::addUploadPhoto(
    const std::shared_ptr<ui::Image>& image) {
  TQCacheManager::deleteImageWhitName(vUploadPhoto_->strImageLocal());
  vUploadPhoto_->reloadUpLoadImage(image);
  return vUploadPhoto_;
}

void TQCarRePublishView::deleteLicense() {
  if (!vUploadDriverlicense_) return;
  // Restoring the placeholder matters beyond the looks: canChangeLicenseImage() decides by it.
  vUploadDriverlicense_->setPlaceholderImage(kLicensePlaceholder);
  vUploadDriverlicense_->setUploadState(0);
}

void TQCarRePublishView::deletePhoto() {
  vUploadPhoto_->setPlaceholderImage(kPhotoPlaceholder);
  vUploadPhoto_->setUploadState(0);
}

std::optional<bool> TQCarRePublishView::textFieldShouldChangeCharactersInRange(
    ui::TextField& field, ui::Range range, const std::string& replacement) {
  // Both text fields arrive here, and the delegate can tell them apart by kPriceTag and kVinTag.
  // Without a delegate every edit is accepted.
  auto delegate = this->delegate();
  return delegate
             ? delegate->carRePublishViewShouldChangeCharacters(*this, field, range, replacement)
             : true;
}

void TQCarRePublishView::textFieldDidEndEditing(ui::TextField& field) {
  if (auto delegate = this->delegate()) delegate->carRePublishViewDidEndEditing(*this, field);
}

std::string TQCarRePublishView::upperCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

void TQCarRePublishView::textFieldTextDidChange() {
  // Marked text is input still being composed; rewriting it now would disturb the composition, so
  // the check waits for a later change.
  if (!vinField_ || vinField_->markedTextRange()) return;
  const std::string upper = upperCased(vinField_->text());
  // The keyboard's capitals setting doesn't cover pasted text, so case and length are enforced on
  // the result. A paste of kVinLength + 2 units loses its last two.
  const std::string cut =
      base::utf16Length(upper) > kVinLength ? base::utf16Prefix(upper, kVinLength) : upper;
  // Writing back just on a difference leaves the field alone when the text is already in order.
  if (cut != vinField_->text()) vinField_->setText(cut);
}
