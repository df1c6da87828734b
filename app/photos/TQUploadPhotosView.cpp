/*
 * Shows a horizontal strip of photo tiles with an add button after the last one, and takes each
 * photo from picking to storing to uploading. A table row chosen by the strip's style sets its
 * limits, texts and whether the owner handles picks and deletions. Picked photos are stored on a
 * serial queue, their names come back to the main loop as tiles, and the tiles are then uploaded
 * one after another through uploadIndex_. A photo is known by its name throughout: a local file
 * name until uploaded, an address starting with "http" afterwards. imgUrls_ and arrCarPhotos_ hold
 * the same photos side by side, so adding, deleting or reordering must change both.
 */
#include "app/photos/TQUploadPhotosView.h"

#include <algorithm>
#include <climits>

#include "app/core/storage/TQCacheManager.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQCarPhotoView.h"
#include "app/photos/TQImageModelOld.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/object.h"
#include "platform/base/timer.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/banner_view.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_alert_view.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"

namespace {

// Used for the vertical place of a tile only; the tile's own height is kTileHeight.
constexpr double kUploadThumbHeight = 60;
// Tile counts are compared with this value directly, so it has to stay larger than any possible
// count for the add button to keep moving along.
constexpr long long kNone = TQUploadPhotosView::kNoLimit;
const ui::Color kDarkText = ui::Color::fromRGB(51, 51, 51);
const ui::Color kGreyText = ui::Color::fromRGB(141, 142, 144);

// Who takes picked photos and deletions: the strip itself, or its owner (which rebuilds).
enum class StripOwner { Strip, Owner, OwnerWithTips };

// How a kind's text is shown: one label (its first characters styled apart) or a title with a
// subtitle (the owner's tips, else the kind's own).
struct KindText {
  // Null means that the kind has no label at all, and makeLabels then builds nothing.
  const char* text = nullptr;  // one label, or the title
  // Null selects the single-label form; set, it selects title plus subtitle, and headLength, lines
  // and plain are then not read.
  const char* subtitle = nullptr;
  // Counted in characters, not bytes, and has to match the first line of text: "添加车辆照片" is 6,
  // "员工头像" is 4. Change it together with the text.
  size_t headLength = 0;    // one label: characters of the first line styled apart
  bool headInGrey = false;  // the head keeps the label's grey (the driving licence)
  // Has to cover the line breaks in text: the default suits one "\n", and the driving licence,
  // with two, sets 3.
  int lines = 2;
  double lineSpacing = 3;
  bool plain = false;  // one plain line in the dark colour
  // False keeps the kind's own subtitle even when the owner passed tips.
  bool tipsApply = true;
};

// addLimit is the tile count at which the add button stops moving on, while pickerLimit is the
// total from which the present tiles are subtracted when a picker opens. They can differ: style 4
// stops its button at 3 tiles but gives the picker no limit. summary is the banner's title after a
// run without failures, and limitToast is shown when the camera reports too many photos.
struct UploadKind {
  unsigned style;
  long long addLimit;
  long long pickerLimit;
  StripOwner owner;
  const char* summary;
  const char* limitToast;
  KindText text;
};

// Rows are found by their style value, not by their position, so the gaps in the numbering do no
// harm and a new kind can go anywhere. Each style must appear once, because the first match wins.
const UploadKind kUploadKinds[] = {
    {0,
     16,
     16,
     StripOwner::Strip,
     "车辆图片上传成功",
     "最多只能添加16张车辆照片",
     {.text = "添加车辆照片\n上传后可设置首图，涂抹图片", .headLength = 6}},
    {1,
     1,
     1,
     StripOwner::Strip,
     "营业执照上传成功",
     "最多只能添加1张营业执照",
     {.text = "营业执照", .subtitle = "上传后增加车源真实性"}},
    {2,
     1,
     1,
     StripOwner::OwnerWithTips,
     "组织机构代码证上传成功",
     "最多只能添加1张组织机构代码证件",
     {.text = "组织机构代码证件", .subtitle = "上传后可以提升车辆列表排名"}},
    {3,
     1,
     1,
     StripOwner::Strip,
     "授权证明上传成功",
     "最多只能添加1张联系人授权证明",
     {.text = "联系人授权证明", .subtitle = "上传后便于商家管理车源信息", .tipsApply = false}},
    {4,
     3,
     kNone,
     StripOwner::Owner,
     "公司图片上传成功",
     "",
     {.text = "上传公司图片", .plain = true}},
    {5,
     1,
     1,
     StripOwner::Strip,
     "行驶证上传成功",
     "最多只能添加1张行驶证",
     {.text = "上传行驶证\n审核专用不外露，\n请保持证件清晰可见",
      .headLength = 5,
      .headInGrey = true,
      .lines = 3,
      .lineSpacing = 4}},
    {6, 3, 3, StripOwner::Strip, "检测报告上传成功", "最多只能添加3张检测报告", {}},
    {10,
     1,
     1,
     StripOwner::Strip,
     "身份证上传成功",
     "最多只能添加1张身份证",
     {.text = "身份证", .subtitle = "请上传清晰可见的照片，便于审核"}},
    {11,
     1,
     1,
     StripOwner::Strip,
     "销售代表头像上传成功",
     "最多只能添加1张员工头像",
     {.text = "员工头像\n上传后增强真实性", .headLength = 4}},
    {12,
     1,
     1,
     StripOwner::Strip,
     "评估师头像上传成功",
     "最多只能添加1张员工头像",
     {.text = "员工头像\n上传后增强真实性", .headLength = 4}},
    {15,
     1,
     1,
     StripOwner::Strip,
     "房屋租赁协议上传成功",
     "最多只能添加1张房屋租赁协议",
     {.text = "房屋租赁协议", .subtitle = "协议甲乙签字页（需盖合同章）"}},
    {30, kNone, kNone, StripOwner::Strip, "登记证上传成功", "", {}},
    {40, kNone, kNone, StripOwner::Strip, "购车发票上传成功", "", {}},
};
// Stands in for every style without a row: no labels, no limits, the strip handles its own photos,
// and the success title is a general one.
const UploadKind kOtherKind{UINT_MAX, kNone, kNone, StripOwner::Strip, "图片上传成功", "", {}};

// The result refers to a constant that lives as long as the program, so callers may keep the
// reference.
const UploadKind& kindOf(unsigned style) {
  for (const UploadKind& kind : kUploadKinds) {
    if (kind.style == style) return kind;
  }
  return kOtherKind;
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty string gives one empty piece.
// That is why initView turns away an empty list before calling this.
std::vector<std::string> namePieces(const std::string& names) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t comma; (comma = names.find(',', start)) != std::string::npos; start = comma + 1)
    pieces.push_back(names.substr(start, comma - start));
  // The rest after the last comma, or the whole string when there is none.
  pieces.push_back(names.substr(start));
  return pieces;
}

// The reverse of namePieces. An empty list gives an empty string, and a name must not contain a
// comma, or it would split in two when read back.
std::string joinedNames(const std::vector<std::string>& names) {
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) joined += (i > 0 ? "," : "") + names[i];
  return joined;
}

// The variant's position tells the source: 0 album picks, 1 camera entries, 2 models back from the
// smear editor. A null entry or model gives a null image, which saveImage skips; index must be
// below photoCount.
std::shared_ptr<ui::Image> pickedImage(const TQUploadPhotosView::Photos& photos, size_t index) {
  switch (photos.index()) {
    case 0:
      return std::get<0>(photos)[index].fullResolutionImage;
    case 1: {
      const auto& entry = std::get<1>(photos)[index];
      return entry ? entry->originalImage : nullptr;
    }
    default: {
      const auto& model = std::get<2>(photos)[index];
      return model ? model->originImage() : nullptr;
    }
  }
}

size_t photoCount(const TQUploadPhotosView::Photos& photos) {
  return std::visit([](const auto& list) { return list.size(); }, photos);
}

// The names of the photos stored, joined by ","; a photo not stored is left out.
template <class List, class Image>
std::string storeEach(const List& list, Image image) {
  // Names follow the order of the photos, but after a failed save they no longer line up with the
  // list by index.
  std::vector<std::string> names;
  for (const auto& photo : list) {
    if (auto name = LocalPhotoFiles::save(image(photo), false)) names.push_back(*name);
  }
  return joinedNames(names);
}

}  // namespace

QV_REGISTER_CLASS(TQUploadPhotosView)

// ---- Initialisers ----

TQUploadPhotosView::Ptr TQUploadPhotosView::make(const ui::Rect& frame, unsigned style,
                                                 bool isBusiness,
                                                 const std::optional<std::string>& names,
                                                 const std::optional<std::string>& tips) {
  auto strip = ui::makeView<TQUploadPhotosView>(frame);
  // Must come before initView, because makeLabels reads tips_ while the strip is being built.
  strip->tips_ = tips;
  strip->initView(style, isBusiness, names);
  return strip;
}

TQUploadPhotosView::Ptr TQUploadPhotosView::create(const ui::Rect& frame) {
  return make(frame, TQUploadPhotosViewStyleCarPhoto, false, std::nullopt);
}

TQUploadPhotosView::Ptr TQUploadPhotosView::create(
    const ui::Rect& frame, const std::optional<std::string>& stringImageUrls, bool isBusiness) {
  return make(frame, TQUploadPhotosViewStyleCarPhoto, isBusiness, stringImageUrls);
}

// With the isBusiness argument the same call makes a car photo strip; without it, an inspection
// report strip. Dropping that argument therefore changes the style and its limits.
TQUploadPhotosView::Ptr TQUploadPhotosView::create(
    const ui::Rect& frame, const std::optional<std::string>& stringImageUrls) {
  return make(frame, TQUploadPhotosViewStyleInspectionReport, true, stringImageUrls);
}

TQUploadPhotosView::Ptr TQUploadPhotosView::initDrivingLicenseViewWithFrame(
    const ui::Rect& frame, const std::optional<std::string>& stringImageUrls) {
  return make(frame, TQUploadPhotosViewStyleDrivingLicense, true, stringImageUrls);
}

TQUploadPhotosView::Ptr TQUploadPhotosView::initWithNewFrame(
    const ui::Rect& frame, const std::optional<std::string>& stringImageUrls) {
  return make(frame, TQUploadPhotosViewStyleCompanyPicture, true, stringImageUrls);
}

TQUploadPhotosView::Ptr TQUploadPhotosView::create(
    const ui::Rect& frame, unsigned style, const std::optional<std::string>& tips,
    const std::optional<std::string>& stringImageUrls) {
  return make(frame, style, true, stringImageUrls, tips);
}

TQUploadPhotosView::~TQUploadPhotosView() = default;

void TQUploadPhotosView::setDelegate(std::shared_ptr<TQUploadPhotosViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQUploadPhotosView::setDelegate");
  delegate_ = delegate;
}

// ---- Building ----

void TQUploadPhotosView::initView(unsigned style, bool isBusiness,
                                  const std::optional<std::string>& names) {
  viewStyle_ = style;
  isBusiness_ = isBusiness;
  // A licence or an ID card the dealer already has is only shown.
  unable_ =
      (style == TQUploadPhotosViewStyleBusinessLicence || style == TQUploadPhotosViewStyleIdCard) &&
      names && !names->empty();
  // The width left after 270 points is shared among four gaps: a strip 320 wide gets (320 - 270) /
  // 4 = 12.5.
  photoSpace_ = (bounds().width() - 270) / 4;
  svCarPhoto_ = ui::ScrollView::create(bounds());
  svCarPhoto_->setShowsHorizontalScrollIndicator(false);
  // One point wider than the strip, so there is something to scroll even before the first photo;
  // updateContentSize keeps the same minimum.
  svCarPhoto_->setContentSize({bounds().width() + 1, bounds().height()});
  arrCarPhotos_.clear();

  auto image = ui::Image::named("publish_photograph_btn");
  // Without the image the button still gets a usable size: 80 by 60 plus 10 each way makes 90 by
  // 70. At that height its top, (height - 70) / 2, equals the top that frameWhitCarPhotoCount
  // gives a tile.
  const ui::Size imageSize = image ? image->size() : ui::Size{80, 60};
  btnLastAdd_ = ui::Button::create({photoSpace_ + 1.5,
                                    (svCarPhoto_->bounds().height() - (imageSize.height + 10)) / 2,
                                    imageSize.width + 10, imageSize.height + 10});
  btnLastAdd_->setImage(image, ui::ControlState::Normal);
  btnLastAdd_->addTarget(this, &TQUploadPhotosView::chooseImage, ui::ControlEvent::TouchUpInside);
  // Added ahead of every tile, so that tiles added later lie above it. addCarPhotoName relies on
  // this to cover the button at the limit.
  svCarPhoto_->addSubview(btnLastAdd_);
  // Needs btnLastAdd_ in place, since the two-label form is laid out from the button's right edge.
  makeLabels();
  addSubview(svCarPhoto_);
  imgUrls_.clear();

  if (!names || names->empty()) return;
  for (const std::string& name : namePieces(*names)) {
    // A local name means that the photo has not reached the server yet; tryUploadIfNeeded starts a
    // run on this flag.
    if (LocalPhotoFiles::isLocalName(name)) needUpload_ = true;
    addCarPhotoName(name);
  }
}

// Builds one of three forms from the kind's text: a single plain line, one styled label whose head
// stands out, or a title with a subtitle below it. labTips_ or subLabTips_ stays null where the
// form has none, so later code must check before using them.
void TQUploadPhotosView::makeLabels() {
  const KindText& text = kindOf(viewStyle_).text;
  if (!text.text) return;
  if (!text.subtitle) {
    labTips_ = ui::Label::create({128, 0, bounds().width() - 148, bounds().height()});
    labTips_->setFont(ui::Font::systemFont(12));
    if (text.plain) {
      labTips_->setTextColor(kDarkText);
      labTips_->setFont(ui::Font::systemFont(15));
      labTips_->setText(text.text);
    } else {
      labTips_->setNumberOfLines(text.lines);
      labTips_->setTextColor(kGreyText);
      ui::ParagraphStyle paragraph;
      paragraph.lineSpacing = text.lineSpacing;
      ui::AttributedString styled(text.text, {.font = ui::Font::systemFont(12),
                                              .foregroundColor = kGreyText,
                                              .paragraphStyle = paragraph});
      // Applied over the whole-text style, so it changes font and colour of the first headLength
      // characters and leaves the line spacing as set above.
      styled.addAttributes({.font = ui::Font::systemFont(15),
                            .foregroundColor = text.headInGrey ? kGreyText : kDarkText},
                           {0, text.headLength});
      labTips_->setAttributedText(styled);
    }
    svCarPhoto_->addSubview(labTips_);
    return;
  }
  labTips_ = ui::Label::create();
  labTips_->setTextColor(kDarkText);
  labTips_->setFont(ui::Font::systemFont(15));
  labTips_->setText(text.text);
  labTips_->sizeToFit();
  // The frame takes the size measured by sizeToFit, so the text has to be set first. The subtitle
  // is then placed from this frame.
  labTips_->setFrame({{btnLastAdd_->frame().maxX() + 15, 25}, labTips_->bounds().size});
  svCarPhoto_->addSubview(labTips_);

  subLabTips_ = ui::Label::create();
  subLabTips_->setTextColor(kGreyText);
  subLabTips_->setFont(ui::Font::systemFont(12));
  const bool ownTips = text.tipsApply && tips_ && !tips_->empty();
  // text.subtitle cannot be null here, as the single-label form has already returned.
  subLabTips_->setText(ownTips ? *tips_ : std::string(text.subtitle));
  subLabTips_->sizeToFit();
  subLabTips_->setFrame(
      {{labTips_->frame().minX(), labTips_->frame().maxY() + 5}, subLabTips_->bounds().size});
  svCarPhoto_->addSubview(subLabTips_);
}

// Slot 0 starts one gap from the left, and each further slot adds a tile and a gap. The add button
// uses the same slots, with the number of tiles as its count. For a strip 90 high the top is (90 -
// 60) / 2 - 5 = 10.
ui::Rect TQUploadPhotosView::frameWhitCarPhotoCount(long count) const {
  return {double(count) * (kTileWidth + photoSpace_) + photoSpace_,
          (bounds().height() - kUploadThumbHeight) / 2 - 5, kTileWidth, kTileHeight};
}

long long TQUploadPhotosView::addButtonLimit() const { return kindOf(viewStyle_).addLimit; }
long long TQUploadPhotosView::pickerLimit() const { return kindOf(viewStyle_).pickerLimit; }

// Differs from ownerTakesDeletions for OwnerWithTips: such a strip hands its picks to the owner
// with or without tips, but deletes photos itself when it has none.
bool TQUploadPhotosView::ownerTakesPicks() const {
  return kindOf(viewStyle_).owner != StripOwner::Strip;
}

bool TQUploadPhotosView::ownerTakesDeletions() const {
  switch (kindOf(viewStyle_).owner) {
    case StripOwner::Owner:
      return true;
    case StripOwner::OwnerWithTips:
      return tips_ && !tips_->empty();
    default:
      return false;
  }
}

// Measures from the add button's frame, so the button must be moved before this is called. With
// scroll set, the strip runs to its right end, where the newest photo is.
void TQUploadPhotosView::updateContentSize(bool scroll) {
  const double width = svCarPhoto_->bounds().width();
  const double content = std::max(btnLastAdd_->frame().maxX() + photoSpace_, width + 1);
  svCarPhoto_->setContentSize({content, svCarPhoto_->bounds().height()});
  if (scroll) svCarPhoto_->setContentOffset({content - width, 0}, true);
}

void TQUploadPhotosView::showLabels(bool show) {
  if (labTips_) labTips_->setHidden(!show);
  if (subLabTips_) subLabTips_->setHidden(!show);
}

// ---- Names and tiles ----

void TQUploadPhotosView::addCarPhotoName(const std::string& name) {
  std::lock_guard guard(lock_);
  // A local name whose file is no longer in the cache is dropped, since there would be nothing to
  // show or upload. Names of other kinds are taken as they are.
  if (LocalPhotoFiles::isLocalName(name) && !TQCacheManager::isExistsImage(name)) return;
  imgUrls_.push_back(name);
  if (viewStyle_ == TQUploadPhotosViewStyleCarPhoto ||
      viewStyle_ == TQUploadPhotosViewStyleCompanyPicture)
    showLabels(false);
  auto strip = std::static_pointer_cast<TQUploadPhotosView>(self());
  // The tile count before the push is the index of the free slot, so the new tile lands where the
  // add button stood.
  auto tile = TQCarPhotoView::create(frameWhitCarPhotoCount(long(arrCarPhotos_.size())), strip);
  tile->setImageName(name);
  svCarPhoto_->addSubview(tile);
  arrCarPhotos_.push_back(tile);
  if (arrCarPhotos_.size() == 1) setFirstImageIcon();
  // Includes the tile just added. With a limit of 16, the fifteenth photo leaves the button in
  // slot 15, and the sixteenth brings count to 16, so the button takes that tile's frame instead.
  const auto count = static_cast<long long>(arrCarPhotos_.size());
  // At the limit the button lies under the last tile, out of reach.
  btnLastAdd_->setFrame(count < addButtonLimit() ? frameWhitCarPhotoCount(long(count))
                                                 : tile->frame());
  if (viewStyle_ == TQUploadPhotosViewStyleOrganizationCode ||
      viewStyle_ == TQUploadPhotosViewStyleCompanyPicture)
    svCarPhoto_->setScrollEnabled(false);
  updateContentSize(true);
}

std::optional<std::string> TQUploadPhotosView::stringImageUrls() const {
  std::lock_guard guard(lock_);
  // An empty strip gives no value rather than an empty string. Otherwise the names come from the
  // tiles in display order, not from imgUrls_.
  if (arrCarPhotos_.empty()) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& tile : arrCarPhotos_) names.push_back(tile->imageName());
  return joinedNames(names);
}

long long TQUploadPhotosView::notUploadNum() const {
  // No photos is reported as kNoLimit, not 0, so a caller can tell an empty strip from one that is
  // fully uploaded. Otherwise waiting, running and failed tiles all count.
  if (arrCarPhotos_.empty()) return kNoLimit;
  return std::count_if(arrCarPhotos_.begin(), arrCarPhotos_.end(), [](const auto& tile) {
    return tile->uploadState() != TQCarPhotoUploadStateUploaded;
  });
}

bool TQUploadPhotosView::replaceImgUrlsOfString(const std::string& oldName,
                                                const std::string& newName) {
  std::lock_guard guard(lock_);
  const bool moved = TQCacheManager::replaceImageName(oldName, newName);
  // The server holds the photo whether or not its file could follow: the name follows the tile,
  // so that nobody publishes a local name.
  auto found = std::find(imgUrls_.begin(), imgUrls_.end(), oldName);
  if (found != imgUrls_.end()) *found = newName;
  if (auto owner = delegate()) owner->replaceImgUrlsOfString(oldName, newName);
  // Reports the file's move alone; false does not mean that the new name was left out of the list.
  return moved;
}

// Works from positions, so it has to run again after anything that changes which tile comes first.
// A tile may have no badge.
void TQUploadPhotosView::setFirstImageIcon() {
  for (size_t i = 0; i < arrCarPhotos_.size(); ++i) {
    if (auto badge = arrCarPhotos_[i]->ivFirstIcon()) badge->setHidden(i != 0);
  }
}

void TQUploadPhotosView::delCarPhotoName(const std::string& name) {
  // Here the strip's own names and tiles stay as they are, because the owner rebuilds the strip.
  // Without an owner that answers onDeletePhoto nothing is deleted at all.
  if (ownerTakesDeletions()) {
    auto owner = delegate();
    if (!owner || !owner->respondsToOnDeletePhoto()) return;
    // Called before lock_ is taken, so the owner may use the strip's locking methods from inside
    // this call.
    owner->onDeletePhoto(name);
    std::lock_guard guard(lock_);
    TQCacheManager::saveImageWhitName(name, nullptr);
    return;
  }
  std::lock_guard guard(lock_);
  TQCacheManager::saveImageWhitName(name, nullptr);
  // The name list and the tiles are searched separately, so a name missing from one is still
  // removed from the other. With duplicates, one entry goes per call.
  if (auto listed = std::find(imgUrls_.begin(), imgUrls_.end(), name); listed != imgUrls_.end())
    imgUrls_.erase(listed);
  auto found = std::find_if(arrCarPhotos_.begin(), arrCarPhotos_.end(),
                            [&](const auto& tile) { return tile->imageName() == name; });
  if (found == arrCarPhotos_.end()) return;
  removeTile(*found);
}

// The tile is taken by value on purpose: the caller passes an element of arrCarPhotos_, and
// erasing would otherwise change or destroy the very pointer in use.
void TQUploadPhotosView::removeTile(std::shared_ptr<TQCarPhotoView> tile) {
  const auto countBefore = static_cast<long long>(arrCarPhotos_.size());
  const long position =
      long(std::find(arrCarPhotos_.begin(), arrCarPhotos_.end(), tile) - arrCarPhotos_.begin());
  // The tile leaves the list at once, so that a running sequence neither sends it nor counts it,
  // and walks on to the photo that takes its place.
  arrCarPhotos_.erase(arrCarPhotos_.begin() + position);
  // Keeps uploadIndex_ on the tile in flight. With tile 2 uploading and tile 1 deleted, the index
  // drops to 1, where that tile now stands, and its completion moves on to 2. Deleting a later
  // tile leaves the index alone.
  if (position <= uploadIndex_ && uploadIndex_ > 0) --uploadIndex_;
  auto weak =
      std::weak_ptr<TQUploadPhotosView>(std::static_pointer_cast<TQUploadPhotosView>(self()));
  ui::View::animate(
      kMoveDuration,
      [this, tile, countBefore] {
        // The block holds the tile, which has already left the list, so that it can fade out
        // before the completion takes it off the screen.
        tile->setAlpha(0);
        for (size_t i = 0; i < arrCarPhotos_.size(); ++i)
          arrCarPhotos_[i]->setFrame(frameWhitCarPhotoCount(long(i)));
        btnLastAdd_->setFrame(frameWhitCarPhotoCount(long(arrCarPhotos_.size())));
        btnLastAdd_->setHidden(countBefore > pickerLimit());
        updateContentSize(false);
      },
      [weak, tile](bool) {
        tile->removeFromSuperview();
        auto self = weak.lock();
        if (!self) return;
        self->setFirstImageIcon();
        if (self->viewStyle_ <= TQUploadPhotosViewStyleCompanyPicture) {
          // Read when the animation ends, not when the deletion began, so a photo added in between
          // keeps the labels hidden.
          const bool none = self->arrCarPhotos_.empty();
          if (self->labTips_) self->labTips_->setHidden(!none);
          const bool both = self->viewStyle_ == TQUploadPhotosViewStyleBusinessLicence ||
                            self->viewStyle_ == TQUploadPhotosViewStyleAuthorization;
          if (both && self->subLabTips_) self->subLabTips_->setHidden(!none);
        }
      });
}

void TQUploadPhotosView::firstCarPhotoName(const std::string& name) {
  std::lock_guard guard(lock_);
  // Already first: return without starting an animation.
  if (!imgUrls_.empty() && imgUrls_.front() == name) return;
  // Moves one name to the front and keeps the order of the others: a, b, c, d with c chosen
  // becomes c, a, b, d. The tiles are rotated the same way below, so both lists stay in step.
  if (auto listed = std::find(imgUrls_.begin(), imgUrls_.end(), name); listed != imgUrls_.end())
    std::rotate(imgUrls_.begin(), listed, listed + 1);
  auto found = std::find_if(arrCarPhotos_.begin(), arrCarPhotos_.end(),
                            [&](const auto& tile) { return tile->imageName() == name; });
  if (found == arrCarPhotos_.end()) return;
  std::rotate(arrCarPhotos_.begin(), found, found + 1);
  auto weak =
      std::weak_ptr<TQUploadPhotosView>(std::static_pointer_cast<TQUploadPhotosView>(self()));
  ui::View::animate(
      kMoveDuration,
      [this] {
        for (size_t i = 0; i < arrCarPhotos_.size(); ++i)
          arrCarPhotos_[i]->setFrame(frameWhitCarPhotoCount(long(i)));
        svCarPhoto_->setContentOffset({0, 0});
      },
      [weak](bool) {
        if (auto self = weak.lock()) self->setFirstImageIcon();
      });
}

// ---- Choosing photos ----

void TQUploadPhotosView::chooseImage() {
  // The strip opens no picker by itself: the owner decides on the source and comes back through
  // onClickGetPhotoBtn. Without an owner a tap does nothing.
  if (auto owner = delegate()) owner->onClickChoosePhotoButton(*this);
}

void TQUploadPhotosView::onClickGetPhotoBtn(const ui::View& button) {
  currentTag_ = button.tag();
  // What may still be added: a limit of 16 with 5 tiles leaves 11. "No limit" is kept apart so
  // that the subtraction cannot turn it into an ordinary number.
  const long long limit = pickerLimit() == kNoLimit
                              ? kNoLimit
                              : pickerLimit() - static_cast<long long>(arrCarPhotos_.size());
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto weak =
      std::weak_ptr<TQUploadPhotosView>(std::static_pointer_cast<TQUploadPhotosView>(self()));
  // The tag of the owner's button picks the source: 0 is the camera, anything else the album.
  if (currentTag_ != 0) {
    auto picker = device::AlbumPickerController::create();
    // A strip may already hold more than its limit, since names given at creation are not cut off,
    // so a negative rest becomes 0. "No limit" is cut to what an int can hold.
    picker->setMaximumNumberOfSelection(int(std::clamp<long long>(limit, 0, INT_MAX)));
    // The picker closes itself before it answers.
    picker->setCompletion([weak](std::optional<std::vector<device::AlbumPick>> picks) {
      auto self = weak.lock();
      if (self && picks && !picks->empty()) self->saveImages(Photos(std::move(*picks)));
    });
    navigator->presentViewController(picker, true);
    return;
  }
  auto camera = AMPhotoPickerController::create(viewStyle_);
  camera->setPhotoDelegate(std::static_pointer_cast<TQUploadPhotosView>(self()));
  camera->setSourceType(device::ImagePickerSourceType::Camera);
  camera->setMaxPickerNumber(unsigned(std::clamp<long long>(limit, 0, UINT_MAX)));
  navigator->presentViewController(camera, true);
}

void TQUploadPhotosView::photoPickerControllerDidFinishPickingMediaWithInfos(
    AMPhotoPickerController& camera, const PhotoEntries* infos) {
  // Copies the entries, because the question about smearing and the storing queue use them after
  // the camera has been dismissed.
  if (infos && !infos->empty()) saveImages(Photos(*infos));
  camera.dismissViewController(true);
}

void TQUploadPhotosView::photoPickerControllerDidCancel(AMPhotoPickerController& camera) {
  if (viewStyle_ == TQUploadPhotosViewStyleCarPhoto)
    device::Services::analytics()->event("shootCarQuit");
  camera.dismissViewController(true);
}

void TQUploadPhotosView::photoPickerControllerBeyondMaxNumber(AMPhotoPickerController&) {
  AMToastView::toastView()->showMessage(kindOf(viewStyle_).limitToast,
                                        ui::Image::named(AMToastView::kErrorIconName), 2);
}

std::string TQUploadPhotosView::saveCameraImages(const PhotoEntries& entries) {
  return storeEach(entries, [](const auto& entry) {
    return entry ? entry->originalImage : std::shared_ptr<ui::Image>();
  });
}

std::string TQUploadPhotosView::saveAlbumImages(const std::vector<device::AlbumPick>& picks) {
  return storeEach(picks, [](const auto& pick) { return pick.fullResolutionImage; });
}

std::vector<std::shared_ptr<TQImageModelOld>> TQUploadPhotosView::getModelImagesDic(
    const PhotoEntries& entries) {
  std::vector<std::shared_ptr<TQImageModelOld>> models;
  for (const auto& entry : entries) {
    auto image = entry ? entry->originalImage : nullptr;
    // A null entry still gets a model, so the models match the entries in number and order.
    models.push_back(TQImageModelOld::initWithImage(image, image, image));
  }
  return models;
}

std::vector<std::shared_ptr<TQImageModelOld>> TQUploadPhotosView::getModelImagesAssetModel(
    const std::vector<device::AlbumPick>& picks) {
  std::vector<std::shared_ptr<TQImageModelOld>> models;
  for (const auto& pick : picks) {
    // The editor works on the full-screen image, while saveAlbumImages stores the full-resolution
    // one.
    models.push_back(TQImageModelOld::initWithImage(pick.fullScreenImage, pick.fullScreenImage,
                                                    pick.fullScreenImage));
  }
  return models;
}

void TQUploadPhotosView::saveImages(const Photos& photos) {
  // For these kinds the photos are stored right here, without progress or tiles, and the owner
  // gets the joined names, an empty string if none could be stored.
  if (ownerTakesPicks()) {
    // Testing for index 0 is enough: editor results, the third alternative, go straight to
    // startSavingImages. Passing them here would make std::get throw.
    const std::string names = photos.index() == 0 ? saveAlbumImages(std::get<0>(photos))
                                                  : saveCameraImages(std::get<1>(photos));
    if (auto owner = delegate()) owner->onSelectedPhotos(names);
    return;
  }
  if (viewStyle_ != TQUploadPhotosViewStyleCarPhoto) return startSavingImages(photos);
  auto ask = ui::ProgressAlertView::alert(std::nullopt, "是否需要涂抹");
  auto weak =
      std::weak_ptr<TQUploadPhotosView>(std::static_pointer_cast<TQUploadPhotosView>(self()));
  // Cancelling declines the smearing, not the photos; they are saved as picked.
  ask->addCancelButton("取消", [weak, photos](ui::ProgressAlertView&) {
    if (auto self = weak.lock()) self->startSavingImages(photos);
  });
  ask->addButton("涂抹", [weak, photos](ui::ProgressAlertView&) {
    auto self = weak.lock();
    if (self) self->openSmearEditor(photos);
  });
  ask->show();
}

void TQUploadPhotosView::openSmearEditor(const Photos& photos) {
  auto records = photos.index() == 0 ? getModelImagesAssetModel(std::get<0>(photos))
                                     : getModelImagesDic(std::get<1>(photos));
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto editor = TQCarPhotoEditView::create(navigator->vMain()->bounds(), std::move(records));
  editor->setDelegate(std::static_pointer_cast<TQUploadPhotosView>(self()));
  navigator->openView(editor, 1, 0);
}

void TQUploadPhotosView::TQCarPhotoEditViewDidFinishEditingPhotos(TQCarPhotoEditView&,
                                                                  const TQPhotoArray& photos) {
  startSavingImages(Photos(photos));
}

// Leaving the editor without finishing still saves the photos it hands back, just as finishing
// does.
void TQUploadPhotosView::TQCarPhotoEditViewCancelledWithOrignalArray(TQCarPhotoEditView&,
                                                                     const TQPhotoArray& photos) {
  startSavingImages(Photos(photos));
}

// ---- Processing ----

void TQUploadPhotosView::startSavingImages(const Photos& photos) {
  processingAlert_ = ui::ProgressAlertView::create("处理图片中", "请稍后...", "0 %");
  auto weak =
      std::weak_ptr<TQUploadPhotosView>(std::static_pointer_cast<TQUploadPhotosView>(self()));
  // Storing starts once the alert is on screen, so the handler has to be set before show().
  processingAlert_->setAppearedHandler([weak, photos] {
    auto queue = base::DispatchQueue::createSerial("");
    // The block holds its own queue, so the queue lives until the batch is done even though
    // nothing else keeps it.
    queue->async([weak, photos, queue] {
      const size_t count = photoCount(photos);
      for (size_t i = 0; i < count; ++i) {
        // Posted before the photo is stored, so it names the one in hand: the first of 4 shows "1
        // / 4" at 0.25.
        base::dispatchMain([weak, i, count] {
          auto self = weak.lock();
          if (!self || !self->processingAlert_) return;
          self->processingAlert_->setProgress(
              double(i + 1) / double(count), std::to_string(i + 1) + " / " + std::to_string(count));
        });
        // A strip gone stops the batch; the queue never holds it, so that it is freed on the
        // main loop.
        if (weak.expired()) return;
        // The result is not used: a photo that cannot be stored is left out and the batch goes on.
        saveImage(weak, pickedImage(photos, i));
      }
      // Posted after the last addCarPhotoName, so the main loop has added every tile before the
      // uploads start.
      base::dispatchMain([weak] {
        if (auto self = weak.lock()) self->finishProcessing();
      });
    });
  });
  processingAlert_->show();
}

// Runs on the storing queue: the file is written here, but views may only be touched on the main
// loop, so the tile is added there. False means a null image or a failed save.
bool TQUploadPhotosView::saveImage(const std::weak_ptr<TQUploadPhotosView>& strip,
                                   const std::shared_ptr<ui::Image>& image) {
  if (!image) return false;
  auto name = LocalPhotoFiles::save(image, false);
  if (!name) return false;
  base::dispatchMain([strip, name = *name] {
    if (auto self = strip.lock()) self->addCarPhotoName(name);
  });
  return true;
}

void TQUploadPhotosView::finishProcessing() {
  // Taking the alert out of the member first makes a second call return at once, and stops late
  // progress updates.
  auto alert = std::exchange(processingAlert_, nullptr);
  if (!alert) return;
  auto weak =
      std::weak_ptr<TQUploadPhotosView>(std::static_pointer_cast<TQUploadPhotosView>(self()));
  alert->finishWithMessage("图片处理完成", kProcessedDelay, [weak] {
    auto self = weak.lock();
    if (!self) return;
    // Each new batch walks the strip from the start; photos already on the server are passed over
    // by their "http" names.
    self->uploadIndex_ = 0;
    self->startUploadImages();
  });
}

// ---- Uploading ----

void TQUploadPhotosView::tryUploadIfNeeded() {
  if (needUpload_) startUploadImages();
}

void TQUploadPhotosView::startUploadImages() {
  auto weak =
      std::weak_ptr<TQUploadPhotosView>(std::static_pointer_cast<TQUploadPhotosView>(self()));
  // Sends one photo at a time: the loop skips uploaded tiles, starts the first one left and
  // returns. That tile's completion calls this method again, until the index reaches the end and
  // the summary is shown.
  while (uploadIndex_ < long(arrCarPhotos_.size())) {
    auto tile = arrCarPhotos_[size_t(uploadIndex_)];
    if (tile->imageName().starts_with("http")) {
      ++uploadIndex_;
      continue;
    }
    if (viewStyle_ == TQUploadPhotosViewStyleCarPhoto && arrCarPhotos_.size() <= 15) {
      const double width = svCarPhoto_->bounds().width();
      const bool last = uploadIndex_ + 1 == long(arrCarPhotos_.size());
      // Brings the tile in hand to the left edge, or for the last photo scrolls to the right end,
      // which includes the add button.
      const double x = last ? svCarPhoto_->contentSize().width - width
                            : double(uploadIndex_) * (photoSpace_ + kTileWidth);
      svCarPhoto_->setContentOffset({x, 0}, true);
    }
    // The outcome is ignored here: a failed photo does not hold up the ones after it, and
    // showSummary counts the failures at the end.
    tile->uploadImageWithBlock([weak](bool) {
      auto self = weak.lock();
      if (!self) return;
      // Advanced on completion, not at the start, because removeTile needs the index to point at
      // the tile in flight.
      ++self->uploadIndex_;
      self->startUploadImages();
    });
    return;
  }
  showSummary();
}

void TQUploadPhotosView::showSummary() {
  if (arrCarPhotos_.empty()) return;
  // Counts tiles in the failed state and no others: 2 of them give "有 2 张图片上传失败，请重试" and leave
  // needUpload_ set.
  const auto failed = std::count_if(arrCarPhotos_.begin(), arrCarPhotos_.end(), [](auto& tile) {
    return tile->uploadState() == TQCarPhotoUploadStateFailed;
  });
  needUpload_ = failed > 0;
  const std::string title = failed > 0 ? "有 " + std::to_string(failed) + " 张图片上传失败，请重试"
                                       : std::string(kindOf(viewStyle_).summary);
  // An earlier summary may still be showing; it goes at once so that two banners do not overlap.
  if (miniNoti_) miniNoti_->hide(false);
  miniNoti_ = ui::BannerView::create(
      title, std::nullopt, failed > 0 ? ui::BannerStyle::Warning : ui::BannerStyle::Success);
  miniNoti_->setTitleFont(ui::Font::systemFont(18));
  miniNoti_->setDuration(kBannerDuration);
  auto navigator = TQViewController::sharedNavigator();
  std::shared_ptr<ui::View> host = navigator ? navigator->vMain() : nullptr;
  // Without a navigator the banner goes to the strip's own window, and if there is none either, it
  // is not shown.
  if (!host) host = window();
  if (host) miniNoti_->showInView(host);
}

void TQUploadPhotosView::stopCarPhotoRequest() {
  isStopCarPhotoRequest_ = true;
  // A tile's cancel may end the sequence and change the list: walk a copy.
  const auto tiles = arrCarPhotos_;
  // The copy also shares ownership, so a tile removed from the strip during the walk stays alive
  // until its turn has passed.
  for (const auto& tile : tiles) tile->stopRequest();
}
