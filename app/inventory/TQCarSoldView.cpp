/*
 * Lays out the form for recording a sale and hands back what was entered. The car decides which
 * parts appear: the licence tile shows when it has no licence image, the VIN row when it has no
 * VIN. Text edits and photo taps go to the delegate, and chosen images come back in through
 * addUploadPhoto or addLicensePhoto. The photo row is kept in photoTiles_ and addTile_, the latter
 * being empty once kMaxPhotos photos are in. The getters then read the image URLs from the tiles.
 */
#include "app/inventory/TQCarSoldView.h"

#include <cctype>

#include "app/core/storage/TQCacheManager.h"
#include "app/inventory/InventoryFormParts.h"
#include "app/photos/TQCarSourceUploadView.h"
#include "app/records/TQCarInfoEditModel.h"
#include "platform/base/text.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace {

constexpr double kSoldRowHeight = 45;
// The divider at 95 plus a gap of 12.5 puts every field at x = 107.5.
constexpr double kSoldFieldX = 95 + 12.5;
constexpr double kLicenseTileHeight = 223;
const ui::Color kSoldLabelGrey = ui::Color::fromWhite(0.2);
const ui::Color kSoldNoteGrey = ui::Color::fromWhite(0.4);

// An absent text and an empty one count the same: not filled in.
bool filledIn(const std::optional<std::string>& text) { return text && !text->empty(); }

// A row's title at x = 15 and the vertical line at x = 95 that divides it from its field.
void addRowTitle(ui::View& row, const std::string& title) {
  auto label = inventory_form::label(15, kSoldLabelGrey, title);
  label->setFrame({15, 0, 95 - 15, kSoldRowHeight});
  row.addSubview(label);
  // Inset by 10 at both ends: the line runs from 10 to 35 in a row 45 high.
  row.addSubview(inventory_form::hairline({95, 10, inventory_form::pixel(), kSoldRowHeight - 20}));
}

std::string upperAscii(std::string text) {
  // The cast matters: std::toupper is undefined for negative values, which bytes of non-ASCII text
  // have where char is signed.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// The car must be set before this runs, as it is dereferenced here to prefill the price and choose
// the rows. The layout goes from top to bottom, each part placed from the frame of the one above.
void TQCarSoldView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  const double width = frame.width();
  const TQCarInfoEditModel& car = *mCarSource_;

  auto header = inventory_form::label(12, kSoldNoteGrey, "成交有记录，后续查询心不慌");
  header->setFrame({15, 0, width - 30, 20});
  addSubview(header);
  addSubview(inventory_form::hairline({0, 25, width, inventory_form::pixel()}));

  // Its height stays 0 until the end of the photo part, because the licence block in between is
  // optional.
  auto box = ui::View::create({0, 25 + inventory_form::pixel(), width, 0});
  box->setBackgroundColor(ui::Color::white());
  addSubview(box);
  auto priceRow = ui::View::create({0, 0, width, kSoldRowHeight});
  box->addSubview(priceRow);
  addRowTitle(*priceRow, "车源售价");
  auto unit = inventory_form::label(15, kSoldNoteGrey, "万元");
  inventory_form::placeAt(*unit, 0, 0);
  ui::Rect unitFrame = unit->frame();
  // The unit is set against the right margin and the price field ends where it begins. With a
  // width of 375 and a unit 30 wide, the unit starts at 330 and the field runs from 107.5 to 330.
  unitFrame.origin = {width - 15 - unitFrame.width(), (kSoldRowHeight - unitFrame.height()) / 2};
  unit->setFrame(unitFrame);
  priceRow->addSubview(unit);
  auto price = addField(*priceRow, kPriceTag, unitFrame.minX());
  price->setText(car.bookpriceText.value_or(""));
  price->setKeyboardType(ui::KeyboardType::DecimalPad);
  double y = kSoldRowHeight;
  box->addSubview(inventory_form::hairline({0, y, width, inventory_form::pixel()}));
  y += inventory_form::pixel();

  // When the car already has a licence image the tile is never made, so vUploadDriverlicense_
  // stays null and the licence methods have to check it. The block adds 15 + 20 + 10 + 223 + 15 =
  // 283 to y, plus its line.
  if (!filledIn(car.driverlicenseimage)) {
    auto title = inventory_form::label(15, kSoldLabelGrey, "行驶证（选填）");
    title->setFrame({15, y + 15, 150, 20});
    box->addSubview(title);
    vUploadDriverlicense_ =
        createUploadView({15, title->frame().maxY() + 10, width - 30, kLicenseTileHeight});
    vUploadDriverlicense_->setPlaceholderImage(kLicensePlaceholder);
    vUploadDriverlicense_->setUploadBtnBlock(
        [weak = weakSelf()](TQCarSourceUploadView& tile, ui::Button&) {
          auto self = weak.lock();
          auto delegate = self ? self->delegate() : nullptr;
          if (delegate) delegate->carSoldViewDidSelectUploadLicenseView(*self, tile);
        });
    box->addSubview(vUploadDriverlicense_);
    y = vUploadDriverlicense_->frame().maxY() + 15;
    box->addSubview(inventory_form::hairline({0, y, width, inventory_form::pixel()}));
    y += inventory_form::pixel();
  }

  auto photosTitle = inventory_form::label(15, kSoldLabelGrey, "照片（选填）");
  photosTitle->setFrame({15, y + 15, 100, 20});
  box->addSubview(photosTitle);
  vPhotos_ = ui::View::create({0, photosTitle->frame().maxY() + 10, width, kTileHeight});
  box->addSubview(vPhotos_);
  makeAddTile(15);
  auto hint = inventory_form::label(12, kSoldNoteGrey, "可上传新车辆登记证明、过户票或合同");
  hint->setFrame({15, vPhotos_->frame().maxY() + 10, width - 30, 20});
  box->addSubview(hint);
  y = hint->frame().maxY() + 10;
  box->addSubview(inventory_form::hairline({0, y, width, inventory_form::pixel()}));
  box->setFrame({0, box->frame().minY(), width, y + inventory_form::pixel()});

  auto buyerTitle = inventory_form::label(12, kSoldNoteGrey, "买家信息（选填）");
  buyerTitle->setFrame({15, box->frame().maxY() + 10, 100, 20});
  addSubview(buyerTitle);
  addSubview(inventory_form::hairline(
      {0, buyerTitle->frame().maxY() + 5, width, inventory_form::pixel()}));

  // The position sets the field's tag, kBuyerNameTag + i, and its keyboard below. The optional VIN
  // row therefore comes last, so that leaving it out shifts neither of the others.
  std::vector<std::string> rows = {"买主姓名", "买主手机号"};
  if (!filledIn(car.vincode)) rows.push_back("车架号");
  const double step = kSoldRowHeight + inventory_form::pixel();
  auto buyers = ui::View::create({0, buyerTitle->frame().maxY() + 5 + inventory_form::pixel(),
                                  width, step * double(rows.size())});
  buyers->setBackgroundColor(ui::Color::white());
  addSubview(buyers);
  for (size_t i = 0; i < rows.size(); ++i) {
    auto row = ui::View::create({0, step * double(i), width, kSoldRowHeight});
    buyers->addSubview(row);
    addRowTitle(*row, rows[i]);
    auto field = addField(*row, kBuyerNameTag + int(i), width);
    if (i == 1) field->setKeyboardType(ui::KeyboardType::NumberPad);
    if (i == 2) {
      field->setKeyboardType(ui::KeyboardType::ASCIICapable);
      field->setAutocapitalizationType(ui::TextAutocapitalizationType::AllCharacters);
      // Observes this one field, so typing in the other rows does not run the VIN correction. The
      // keyboard's capitals do not cover pasted text, which the handler turns to upper case.
      vinObservation_ = base::NotificationCenter::defaultCenter().observe(
          this, ui::kTextFieldTextDidChangeNotification, field.get(),
          [this](const base::Notification&) { textFieldTextDidChange(); });
    }
    buyers->addSubview(inventory_form::hairline(
        {0, step * double(i) + kSoldRowHeight, width, inventory_form::pixel()}));
  }
  // The height passed in is replaced by that of the content, so a container has to read the frame
  // after creation to size its scrolling area.
  setFrame({frame.minX(), frame.minY(), width, buyers->frame().maxY() + 10});
}

// `right` is the x in the row where the field ends: 330 before a unit, or the full width. The
// field is also kept in fields_, where field(tag) finds it.
std::shared_ptr<ui::TextField> TQCarSoldView::addField(ui::View& row, int tag, double right) {
  auto field = ui::TextField::create({kSoldFieldX, 0, right - kSoldFieldX, kSoldRowHeight});
  field->setTag(tag);
  field->setFont(ui::Font::systemFont(15));
  field->setTextColor(kSoldLabelGrey);
  field->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
  field->setDelegate(std::static_pointer_cast<TQCarSoldView>(self()));
  row.addSubview(field);
  fields_.push_back(field);
  return field;
}

std::shared_ptr<ui::TextField> TQCarSoldView::field(int tag) const {
  for (const auto& field : fields_)
    if (field->tag() == tag) return field;
  // Reached for the VIN tag, for one, when the car's own VIN left that row out.
  return nullptr;
}

std::shared_ptr<TQCarSourceUploadView> TQCarSoldView::createUploadView(const ui::Rect& frame) {
  auto tile = TQCarSourceUploadView::create(frame);
  tile->setBackgroundColor(ui::Color::clear());
  return tile;
}

void TQCarSoldView::makeAddTile(double x) {
  // `x` counts within vPhotos_. The tile replaces the addTile_ member, so callers make one only
  // when there is none.
  addTile_ = createUploadView({x, 0, kTileWidth, kTileHeight});
  addTile_->setTag(kAddTileTag);
  addTile_->setBackgroundImage("carsource_dottedline");
  addTile_->setPlaceholderImage("carsource_camerasmall");
  addTile_->setUploadBtnBlock([weak = weakSelf()](TQCarSourceUploadView& tile, ui::Button& button) {
    button.setTag(kAddTileTag);
    if (auto self = weak.lock()) self->onClickUploadView(tile);
  });
  vPhotos_->addSubview(addTile_);
}

void TQCarSoldView::onClickUploadView(TQCarSourceUploadView& tile) {
  if (auto delegate = this->delegate()) delegate->carSoldViewDidSelectUploadView(*this, tile);
}

std::shared_ptr<TQCarSourceUploadView> TQCarSoldView::addUploadPhoto(
    const std::shared_ptr<ui::Image>& image) {
  // No add tile means the row is full: the image is not taken and the caller gets null.
  if (!addTile_) return nullptr;
  TQCacheManager::deleteImageWhitName(addTile_->strImageLocal());
  // The photo takes over the add tile's place, so its frame is read before that tile is dropped.
  auto tile = createUploadView(addTile_->frame());
  tile->setTag(getUploadViewTag());
  tile->setUploadBtnBlock([weak = weakSelf()](TQCarSourceUploadView& tapped, ui::Button& button) {
    auto self = weak.lock();
    if (!self) return;
    button.setTag(self->getUploadViewTag());
    self->onClickUploadView(tapped);
  });
  tile->reloadUpLoadImage(image);
  vPhotos_->addSubview(tile);
  photoTiles_.push_back(tile);
  addTile_->removeFromSuperview();
  addTile_.reset();
  // The next add tile goes 10 to the right of the new photo. deletePhoto places photos by
  // kTileStep instead, so the two agree only while kTileStep equals kTileWidth + 10.
  if (photoTiles_.size() < kMaxPhotos) makeAddTile(tile->frame().maxX() + 10);
  return tile;
}

void TQCarSoldView::replaceUploadPhoto(TQCarSourceUploadView& tile) { tile.setUploadState(1); }

void TQCarSoldView::deletePhoto(TQCarSourceUploadView& tile) {
  // Found by identity, not by tag or image; a tile that is not a held photo, such as the add tile,
  // changes nothing.
  auto found = std::find_if(photoTiles_.begin(), photoTiles_.end(),
                            [&](const auto& held) { return held.get() == &tile; });
  if (found == photoTiles_.end()) return;
  auto removed = *found;  // the tile's own tap may be what runs this
  removed->setStrImageLocal(std::nullopt);
  removed->removeFromSuperview();
  photoTiles_.erase(found);
  // The remaining photos close the gap: of three, deleting the second moves the third from 15 + 2
  // * kTileStep to 15 + kTileStep.
  for (size_t i = 0; i < photoTiles_.size(); ++i) {
    ui::Rect frame = photoTiles_[i]->frame();
    frame.origin.x = 15 + kTileStep * double(i);
    photoTiles_[i]->setFrame(frame);
  }
  // The add tile is missing only after the row had filled up, so a deletion from a full row brings
  // it back behind the last photo, or at 15 when none is left.
  if (!addTile_ && photoTiles_.size() < kMaxPhotos)
    makeAddTile(photoTiles_.empty() ? 15 : photoTiles_.back()->frame().maxX() + 10);
}

std::shared_ptr<TQCarSourceUploadView> TQCarSoldView::addLicensePhoto(
    const std::shared_ptr<ui::Image>& image) {
  if (!vUploadDriverlicense_) return nullptr;
  TQCacheManager::deleteImageWhitName(vUploadDriverlicense_->strImageLocal());
  // The single licence tile is reused, so a second image replaces the first instead of adding a
  // tile.
  vUploadDriverlicense_->reloadUpLoadImage(image);
  return vUploadDriverlicense_;
}

void TQCarSoldView::deleteLicense() {
  if (!vUploadDriverlicense_) return;
  // Both the URL and the local name go, so getLicenseImageUrl has neither left to draw on. Setting
  // the placeholder again also makes canChangeLicenseImage answer false.
  vUploadDriverlicense_->setStrImageUrl(std::nullopt);
  vUploadDriverlicense_->setStrImageLocal(std::nullopt);
  vUploadDriverlicense_->setPlaceholderImage(kLicensePlaceholder);
}

bool TQCarSoldView::canChangeLicenseImage() const {
  // The placeholder serves as the sign of an empty tile; there is no separate flag for it.
  return vUploadDriverlicense_ && !vUploadDriverlicense_->placeholderImage();
}

std::optional<std::string> TQCarSoldView::getLicenseImageUrl() const {
  return vUploadDriverlicense_ ? vUploadDriverlicense_->getImageUrl() : std::nullopt;
}

std::string TQCarSoldView::getPhotosUrl() const {
  std::string joined;
  for (const auto& tile : photoTiles_) {
    // Photos without a URL are passed over and leave no empty place: tiles with "a", none and "c"
    // give "a,c". With no URL at all the result is empty.
    if (!filledIn(tile->strImageUrl())) continue;
    if (!joined.empty()) joined += ",";
    joined += tile->getImageUrl().value_or("");
  }
  return joined;
}

std::optional<bool> TQCarSoldView::textFieldShouldChangeCharactersInRange(
    ui::TextField& field, ui::Range range, const std::string& string) {
  auto delegate = this->delegate();
  // Without a delegate every edit is allowed.
  if (!delegate) return true;
  return delegate->carSoldViewTextFieldShouldChangeCharactersInRange(*this, field, range, string);
}

void TQCarSoldView::textFieldDidEndEditing(ui::TextField& field) {
  if (auto delegate = this->delegate()) delegate->carSoldViewTextFieldDidEndEditing(*this, field);
}

void TQCarSoldView::textFieldTextDidChange() {
  auto vin = field(kVinTag);
  if (!vin) return;
  // Setting the text posts nothing, so the observer may stay.
  const std::string upper = upperAscii(vin->text());
  // The limit counts UTF-16 units rather than bytes, and cutting keeps the beginning of the text.
  const std::string cut =
      base::utf16Length(upper) > kVinLength ? base::utf16Prefix(upper, kVinLength) : upper;
  // The text is set only when it differs, so input that is already upper case and short enough is
  // left untouched while the user types.
  if (cut != vin->text()) vin->setText(cut);
}
