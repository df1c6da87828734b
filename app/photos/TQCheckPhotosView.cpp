/*
 * Lets the user arrange, upload and submit a car's photos: a first photo, a grid of captioned
 * cells and the car form that slides over them. Picked or handed-over photos are saved on a serial
 * queue and placed on the main thread, where an Intake says which slot takes each one. An upload
 * pass sends the first photo, then the grid one slot at a time, and the result decides whether the
 * form opens. build() fills the slots before initView() lays them out, and both the percentage and
 * the button title are worked out from the slots. Cancelling asks about a draft, which stores
 * uploaded addresses and local file names together.
 */
#include "app/photos/TQCheckPhotosView.h"

#include <algorithm>
#include <cmath>

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/api/PageAddresses.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/photos/CarDrafts.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "app/web/TQWebDetailViewController.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/notification_center.h"
#include "platform/base/timer.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/progress_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

namespace {

const ui::Color kCheckBackground = ui::Color::fromRGB(236, 238, 240);
const ui::Color kCheckGrey = ui::Color::fromRGB(141, 142, 144);
const ui::Color kCheckOrange = ui::Color::fromRGB(255, 132, 0);
const ui::Color kCheckAccent = ui::Color::fromRGB(11, 149, 255);
const ui::Color kCheckRed = ui::Color::fromRGB(255, 74, 74);
const ui::Color kCheckLine = ui::Color::fromRGB(209, 209, 209);
// gap() counts three slot widths as the plain number 264, so a change of the 88 here has to be
// made there as well.
constexpr ui::Size kSlotSize{88, 68};
constexpr ui::Size kAddSize{80, 60};
constexpr double kAnimation = 0.2;
constexpr double kNoticeTime = 1.5;
constexpr double kFormDelay = 1;
// Grid slots are tagged from 100 upwards, at most 15 of them, so the first photo's 200 stays clear
// of the range.
constexpr int kFirstPhotoTag = 200;
constexpr int kGridTag = 100;
constexpr int kCheckCancelTag = 1;
constexpr int kCheckRulesTag = 2;
constexpr int kCheckBottomLineTag = 300;
constexpr int kOpenFromRight = 1;
constexpr int kFromBottom = 4;
// Used both for the opening estimate in build() and for the later count in resetModelProress(), so
// that the two agree on what a photo is worth.
constexpr int kPhotoPercent = 4;
constexpr int kStartPercent = 3;

bool given(const std::optional<std::string>& text) { return text && !text->empty(); }

void addTopAndBotomLineForView(ui::View& view) {
  // One device pixel in points: half a point at scale 2, a third at scale 3.
  const double pixel = 1 / ui::Screen::main().scale();
  const double width = view.bounds().width();
  view.addSubview(ViewUtil::initLineWithFrame<ui::View>({0, 0, width, pixel}, kCheckLine));
  auto bottom = ViewUtil::initLineWithFrame<ui::View>(
      {0, view.bounds().height() - pixel, width, pixel}, kCheckLine);
  bottom->setTag(kCheckBottomLineTag);
  // The photo panel grows with its rows; the flexible top margin keeps this line on the lower edge
  // instead of at its first height.
  bottom->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
  view.addSubview(bottom);
}

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const std::string& text, double size,
                                     const ui::Color& colour) {
  auto label = ui::Label::create(frame);
  label->setText(text);
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(colour);
  return label;
}

}  // namespace

QV_REGISTER_CLASS(TQCheckPhotosView)

std::shared_ptr<TQCheckPhotosView> TQCheckPhotosView::create(
    const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> carInfo,
    const PhotoEntries& photos) {
  // build() and the slots it makes need self(), so the building waits until makeView has returned
  // the owning pointer.
  auto check = ui::makeView<TQCheckPhotosView>(frame);
  check->build(std::move(carInfo), photos);
  return check;
}

void TQCheckPhotosView::viewdidLoad() {
  TQView::viewdidLoad();
  // A view made by create() is already built. One that arrives here unbuilt takes its car and
  // photos from the screen arguments; without this test the first kind would get a second set of
  // slots and views.
  if (built_) return;
  auto photos = screen_arguments::object<TQPhotoEntryList>(*this, "carPhotos");
  if (auto back = screen_arguments::liveDelegate(*this, "preView")) preView_ = back;
  build(screen_arguments::object<TQCarInfoEditModel>(*this, "carInfo"),
        photos ? photos->entries : PhotoEntries{});
}

void TQCheckPhotosView::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  setIsSupportGesturesToBack(false);
}

// The slot is handed this view as a shared pointer, so no slot can be made before the view itself
// has a shared owner.
TQCheckPhotosView::Slot TQCheckPhotosView::makeSlot(const ui::Rect& frame, bool first) {
  return TQNewCarPhotoView::create(frame, std::static_pointer_cast<TQCheckPhotosView>(self()),
                                   first);
}

void TQCheckPhotosView::build(std::shared_ptr<TQCarInfoEditModel> carInfo,
                              const PhotoEntries& photos) {
  built_ = true;
  setBackgroundColor(kCheckBackground);
  // From here on mCarInfo_ is not null; createContent(), getPrice() and saveDraft() use it without
  // a test.
  mCarInfo_ = carInfo ? std::move(carInfo) : TQCarInfoEditModel::create();
  // At most the first photo and 15 grid photos; more have no place.
  const size_t held = std::min(photos.size(), size_t(kMaxSlots + 1));
  // Slots are recorded in the order of the photos, so photo i finds its own slot by index even if
  // an earlier photo could not be saved or the grid was rearranged in the meantime.
  auto intake = std::make_shared<Intake>();
  intake->mode = Mode::Creation;
  for (size_t i = 0; i < held; ++i) {
    auto slot = makeSlot({{0, 0}, kSlotSize}, false);
    intake->slots.push_back(slot);
    if (i == 0) {
      headerPhoto_ = slot;
      slot->setIsFirstPhoto(true);
      slot->setTag(kFirstPhotoTag);
    } else {
      // Photo 0 is the first photo, so photo 1 opens the grid and gets tag 100, photo 2 gets 101.
      // The tag is thus 100 plus the place in arrCarPhotos_.
      slot->setTag(int(kGridTag - 1 + i));
      arrCarPhotos_.push_back(slot);
    }
  }
  // The grid holds at least one slot for each captioned cell, empty ones included. The layout
  // relies on this, and delCarPhotoName() restores it after a removal.
  while (arrCarPhotos_.size() < size_t(kPositionCells))
    arrCarPhotos_.push_back(makeSlot({{0, 0}, kSlotSize}, false));
  isBusiness_ = UserInfoModel::currentUserType() == 1;
  // The photos handed over are on their way: the bar starts from their number.
  percent_ = held > 0 ? int(held - 1) * kPhotoPercent + kStartPercent : kStartPercent;
  // The slots and percent_ have to be set by now, as initView() lays out the former and shows the
  // latter. Five photos handed over start the bar at 4 * 4 + 3 = 19 percent.
  initView();
  storeImageToLocalCacheWithImageArray(PhotoEntries(photos.begin(), photos.begin() + long(held)),
                                       intake);
}

// ---- Building ----

float TQCheckPhotosView::gap() const {
  // Three slots of 88 points leave four equal gaps, two of them at the edges: a width of 320 gives
  // (320 - 264) / 4 = 14.
  const float width = svMainView_ ? float(svMainView_->bounds().width()) : float(bounds().width());
  return (width - 264.0f) / 4.0f;
}

void TQCheckPhotosView::initView() {
  const double width = bounds().width();
  const double height = bounds().height();
  createInfoProgressView();
  svMainView_ = ui::ScrollView::create({0, kTopHeight, width, height - kTopHeight});
  svMainView_->setShowsVerticalScrollIndicator(false);
  svMainView_->setShowsHorizontalScrollIndicator(false);
  svMainView_->setTag(1000);
  // The scroll view has to exist first: the content and the first-photo slot are added to it, and
  // gap() takes its width.
  createContent();
  addSubview(progressBGView_);
  addSubview(svMainView_);

  mTopBar_ = TQTopBar::create({0, 0, width, 64});
  mTopBar_->setLetfTitle("取消");
  mTopBar_->btnTitle()->setTitle("发车", ui::ControlState::Normal);
  mTopBar_->setRightTitle("规则");
  mTopBar_->btnLeft()->setTag(kCheckCancelTag);
  mTopBar_->btnRight()->setTag(kCheckRulesTag);
  mTopBar_->btnLeft()->addTarget(this, &TQCheckPhotosView::onClickTopBar,
                                 ui::ControlEvent::TouchUpInside);
  mTopBar_->btnRight()->addTarget(this, &TQCheckPhotosView::onClickTopBar,
                                  ui::ControlEvent::TouchUpInside);
  addSubview(mTopBar_);

  // The form waits just below the screen until the photos are up.
  auto form = base::ClassRegistry::create(kSaleCarViewClass);
  // This stays null if no such class can be created or it does not follow the protocol. The screen
  // then works without a form, which is why the other uses test for it.
  saleCar_ = std::dynamic_pointer_cast<TQSaleCarViewProtocol>(form);
  if (auto view = saleCarView()) {
    view->setFrame({0, height, width, height - kTopHeight});
    saleCar_->setCheckView(std::static_pointer_cast<TQCheckPhotosView>(self()));
    // Added after the top bar and the scroll view, so that the form lies above both once it slides
    // up.
    addSubview(view);
  }
  // The answer gives the car to the form, so the request is sent only after the form has been
  // made.
  getPrice();
}

std::shared_ptr<ui::View> TQCheckPhotosView::saleCarView() const {
  return std::dynamic_pointer_cast<ui::View>(saleCar_);
}

void TQCheckPhotosView::createInfoProgressView() {
  const double width = bounds().width();
  progressBGView_ = ui::View::create({0, 64, width, 44});
  progressBGView_->setBackgroundColor(ui::Color::white());
  addTopAndBotomLineForView(*progressBGView_);
  progressBGView_->addSubview(makeLabel({10, 10, 120, 20}, "信息完整度", 14, ui::Color::black()));
  // The bar and the number share the width: at 320 points the bar runs from 10 to 220 and the
  // label takes the remaining 100.
  mInfoProgress_ = ui::ProgressView::create({10, 30, width - 110, 1});
  mInfoProgress_->setProgressTintColor(kCheckOrange);
  mInfoProgress_->setTrackTintColor(kCheckBackground);
  progressBGView_->addSubview(mInfoProgress_);
  mPercentageLabel_ =
      makeLabel({mInfoProgress_->frame().maxX(), 10, 100, 24}, "", 20, kCheckOrange);
  mPercentageLabel_->setTextAlignment(ui::TextAlignment::Center);
  progressBGView_->addSubview(mPercentageLabel_);
  const int start = percent_;
  // updateProressText() returns at once when the number is unchanged. With -1 in place the
  // starting value counts as new and reaches the bar and the label.
  percent_ = -1;
  updateProressText(start);
}

void TQCheckPhotosView::createContent() {
  const double width = bounds().width();
  contentView_ = ui::View::create({0, 0, width, 0});
  svMainView_->addSubview(contentView_);

  vCarName_ = ui::View::create({0, 10, width, 44});
  vCarName_->setBackgroundColor(ui::Color::white());
  addTopAndBotomLineForView(*vCarName_);
  vCarName_->addSubview(makeLabel({10, 0, width - 20, 44},
                                  mCarInfo_->getCarDisplayName().value_or(""), 17,
                                  ui::Color::black()));
  contentView_->addSubview(vCarName_);

  const double firstHeight = width * 3 / 4;
  // This button starts at 10 + 44 + 10 = 64, exactly where the first-photo slot is put. The slot
  // covers it; once the slot is hidden or absent, the button shows and takes the tap.
  vFirstArea_ = ui::Button::create(ui::ButtonType::Custom,
                                   {0, vCarName_->frame().maxY() + 10, width, firstHeight});
  vFirstArea_->setBackgroundColor(ui::Color::white());
  addTopAndBotomLineForView(*vFirstArea_);
  vFirstArea_->addTarget(this, &TQCheckPhotosView::onClickAddFirstPhoto,
                         ui::ControlEvent::TouchUpInside);
  auto plus = ui::ImageView::create({width / 2 - 20, firstHeight / 2 - 35, 40, 40});
  plus->setImage(ui::Image::named("person_al_add_btn"));
  vFirstArea_->addSubview(plus);
  auto addText =
      makeLabel({0, plus->frame().maxY() + 10, width, 20}, "添加车源首图", 17, kCheckGrey);
  addText->setTextAlignment(ui::TextAlignment::Center);
  vFirstArea_->addSubview(addText);
  contentView_->addSubview(vFirstArea_);

  tipsLb_ = makeLabel({0, vFirstArea_->frame().maxY() + 10, width, 20},
                      "    按住拖拽可改变图片顺序", 13, kCheckGrey);
  tipsLb_->setBackgroundColor(ui::Color::white());
  contentView_->addSubview(tipsLb_);

  vCarList_ = ui::View::create({0, tipsLb_->frame().maxY(), width, 305});
  vCarList_->setBackgroundColor(ui::Color::white());
  addTopAndBotomLineForView(*vCarList_);
  contentView_->addSubview(vCarList_);
  btnLastAdd_ = ui::Button::create(ui::ButtonType::Custom, {{0, 0}, kAddSize});
  btnLastAdd_->setBackgroundImage(ui::Image::named("publish_photograph_btn"),
                                  ui::ControlState::Normal);
  btnLastAdd_->addTarget(this, &TQCheckPhotosView::onClickAddCarPhoto,
                         ui::ControlEvent::TouchUpInside);
  vCarList_->addSubview(btnLastAdd_);

  btnUpload_ = ui::Button::create(ui::ButtonType::Custom, {10, 0, width - 20, 44});
  btnUpload_->titleLabel()->setFont(ui::Font::boldSystemFont(17));
  auto solid = ImageUtil::imageWithColor(kCheckAccent, {width - 20, 44});
  for (auto state :
       {ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected})
    btnUpload_->setBackgroundImage(solid, state);
  btnUpload_->layer()->setCornerRadius(5);
  btnUpload_->setClipsToBounds(true);
  btnUpload_->addTarget(this, &TQCheckPhotosView::onClickUploadButton,
                        ui::ControlEvent::TouchUpInside);
  contentView_->addSubview(btnUpload_);
  // The slots have no pictures yet, so the title begins at 0 and counts up as
  // setCarPhotoWithLocalImagePath() places the saved photos.
  setButtonTitle("上传（" + std::to_string(photoCount()) + "）", false);

  // Added to the scroll view after contentView_, so it lies above the add button of the same
  // frame. It scrolls with the content but is not a child of it.
  if (headerPhoto_) {
    headerPhoto_->setFrame({0, 64, width, firstHeight});
    svMainView_->addSubview(headerPhoto_);
  }
  layoutCarPhotosListSubViews();
  // This ends in layoutContent(), which places btnUpload_ and sets the scroll size, so it comes
  // after the button has been made.
  layoutCarPhotosListView();
}

void TQCheckPhotosView::layoutCarPhotosListSubViews() {
  const double g = gap();
  // A copy of the child list, as the loop removes views from the panel. Only labels go: they are
  // the captions of the last layout and would otherwise pile up, while slots, border lines and the
  // add button stay.
  const auto views = vCarList_->subviews();
  for (const auto& view : views) {
    if (std::dynamic_pointer_cast<ui::Label>(view)) view->removeFromSuperview();
  }
  for (size_t i = 0; i < arrCarPhotos_.size(); ++i) {
    const double x = g + double(i % 3) * (g + kSlotSize.width);
    // A captioned row takes 98 points, 68 for the slot and 30 for the caption, so two rows from 10
    // end at 206, where the plain rows of 78 begin. At a width of 320, slot 4 lands at x = 14 +
    // 102 = 116 and y = 108.
    const double y = i < size_t(kPositionCells) ? double(i / 3) * 98 + 10
                                                : double((i - kPositionCells) / 3) * 78 + 206;
    arrCarPhotos_[i]->setFrame({{x, y}, kSlotSize});
    vCarList_->addSubview(arrCarPhotos_[i]);
    if (i < size_t(kPositionCells)) {
      auto caption = makeLabel({x, y + kSlotSize.height, kSlotSize.width, 30}, kCaptions[i], 15,
                               ui::Color::black());
      caption->setTextAlignment(ui::TextAlignment::Center);
      vCarList_->addSubview(caption);
    }
  }
}

void TQCheckPhotosView::layoutCarPhotosListView() {
  const double g = gap();
  const size_t count = arrCarPhotos_.size();
  // The list is never empty here, since build() and delCarPhotoName() keep it filled up to the
  // captioned cells. With no slots this unsigned subtraction would wrap round.
  const size_t last = count - 1;
  ui::Point add{g, 214};
  // The add button takes the cell after the last slot. With 7 slots that is column 7 % 3 = 1 at y
  // 214; with 9 it is column 0 of the next row, at 292. Until there are slots beyond the captioned
  // cells it stays at the start of the first plain row.
  if (last >= size_t(kPositionCells))
    add = {g + double((last + 1) % 3) * (g + kSlotSize.width), double((last - 5) / 3) * 78 + 214};
  // At 15 slots the button gets no height, which hides it and leaves nothing to tap.
  btnLastAdd_->setFrame({add, {kAddSize.width, count >= size_t(kMaxSlots) ? 0 : kAddSize.height}});
  double height = 305;
  // The base height of 305 holds 8 slots and the add button. From 9 on, the button counts as one
  // more cell while it is shown: 9 slots need one extra row and 381 points, 12 need two and 457,
  // and a full 15 also two.
  if (count >= 9) {
    const double rows =
        std::ceil(double(count < size_t(kMaxSlots) ? count + 1 - 9 : count - 9) / 3);
    height = rows * 76 + 305;
  }
  ui::Rect panel = vCarList_->frame();
  panel.size.height = height;
  vCarList_->setFrame(panel);
  layoutContent();
}

void TQCheckPhotosView::layoutContent() {
  const double width = bounds().width();
  // All below the panel follows its lower edge, so this has to run after each change of the
  // panel's height. At a width of 320 with the base panel, the button starts at 649 and the
  // content ends at 703.
  btnUpload_->setFrame({10, vCarList_->frame().maxY() + 10, width - 20, 44});
  const double height = btnUpload_->frame().maxY() + 10;
  contentView_->setFrame({0, 0, width, height});
  svMainView_->setContentSize({width, height});
}

// ---- Intake ----

void TQCheckPhotosView::storeImageToLocalCacheWithImageArray(const PhotoEntries& entries,
                                                             std::shared_ptr<Intake> intake) {
  if (entries.empty()) return;
  // Serial, so the photos are encoded one after another and reach the main thread in the order
  // they were picked. In the modes that fill the next empty cell, that order decides the cells.
  auto queue = base::DispatchQueue::createSerial("savaImageQueue");
  std::weak_ptr<TQCheckPhotosView> weak = std::static_pointer_cast<TQCheckPhotosView>(self());
  for (size_t i = 0; i < entries.size(); ++i) {
    auto image = entries[i] ? entries[i]->originalImage : nullptr;
    queue->async([weak, image, i, intake] {
      auto saved = image ? LocalPhotoFiles::saveKeepingPicture(image, false) : std::nullopt;
      // A missing picture or a failed save drops just this photo. The others keep their index, so
      // on first filling its slot simply stays empty.
      if (!saved) return;
      // The slot's picture is made here too, of the picture the file was encoded from: the
      // main thread only places what is ready to show.
      auto picture = TQNewCarPhotoView::pictureOf(saved->picture);
      base::dispatchMain([weak, name = saved->name, picture, i, intake] {
        if (auto self = weak.lock()) self->setCarPhotoWithLocalImagePath(name, picture, i, *intake);
      });
    });
  }
}

void TQCheckPhotosView::setCarPhotoWithLocalImagePath(const std::string& name,
                                                      const std::shared_ptr<ui::Image>& picture,
                                                      size_t index, Intake& intake) {
  // Runs on the main thread, once for each saved photo. Each mode reports whether the photo found
  // a place; one that did not has its name stored with a null picture below and leaves the button
  // title alone.
  bool placed = true;
  switch (intake.mode) {
    case Mode::Creation: {
      auto slot = index < intake.slots.size() ? intake.slots[index].lock() : nullptr;
      // A slot that left the screen meanwhile (a first photo picked again) takes nothing.
      const bool shown =
          slot && (slot == headerPhoto_ || std::find(arrCarPhotos_.begin(), arrCarPhotos_.end(),
                                                     slot) != arrCarPhotos_.end());
      if (shown) {
        slot->setPhotoInfo(name, picture);
        if (slot == headerPhoto_) slot->setIsFirstPhoto(true);
        // Once the form has the car the percentage counts the photos as they arrive.
        if (saleCar_ && saleCar_->mCarInfoEdit()) resetModelProress();
      }
      placed = shown;
      break;
    }
    case Mode::Replace: {
      auto target = intake.target.lock();
      // The first photo of the pick replaces; any more go into the grid.
      if (!intake.replaced && target) {
        // The Intake is shared by all photos of one pick, so the first to get here takes the
        // target and the flag sends the rest to the grid. If the target slot no longer exists, the
        // grid takes this one too.
        intake.replaced = true;
        target->setPhotoInfo(name, picture);
        resetModelProress();
        updateNoUploadNum();
      } else {
        placed = placeGridPhoto(name, picture);
      }
      break;
    }
    case Mode::First:
      placeFirstPhoto(name, picture);
      break;
    case Mode::Grid:
      placed = placeGridPhoto(name, picture);
      break;
  }
  if (!placed) {
    TQCacheManager::saveImageWhitName(name, nullptr);
    return;
  }
  setButtonTitle("上传（" + std::to_string(photoCount()) + "）", false);
}

void TQCheckPhotosView::placeFirstPhoto(const std::string& name,
                                        const std::shared_ptr<ui::Image>& picture) {
  const double width = bounds().width();
  // A new slot is made instead of refilling the old one. A photo from the first handover that is
  // still being saved for the old slot then fails the test for shown slots and cannot overwrite
  // this newer choice.
  auto slot = makeSlot({0, 64, width, width * 3 / 4}, true);
  slot->setPhotoInfo(name, picture);
  slot->setTag(kFirstPhotoTag);
  // The earlier first-photo slot goes with its place.
  if (headerPhoto_) headerPhoto_->removeFromSuperview();
  headerPhoto_ = slot;
  svMainView_->addSubview(slot);
  updateNoUploadNum();
}

bool TQCheckPhotosView::placeGridPhoto(const std::string& name,
                                       const std::shared_ptr<ui::Image>& picture) {
  // The first empty cell takes the photo, else a new cell after the last one.
  auto empty = std::find_if(arrCarPhotos_.begin(), arrCarPhotos_.end(),
                            [](const Slot& slot) { return !slot->hasPhoto(); });
  if (empty != arrCarPhotos_.end()) {
    (*empty)->setPhotoInfo(name, picture);
  } else {
    // Reached only when no cell is empty, so the full grid refuses the photo and the caller
    // discards it.
    if (arrCarPhotos_.size() >= size_t(kMaxSlots)) return false;
    auto slot = makeSlot({{0, 0}, kSlotSize}, false);
    // Read before the slot is appended, so the tag equals 100 plus its coming index: the seventh
    // slot gets 106.
    slot->setTag(int(kGridTag + arrCarPhotos_.size()));
    arrCarPhotos_.push_back(slot);
    layoutCarPhotosListSubViews();
    slot->setPhotoInfo(name, picture);
  }
  resetModelProress();
  updateNoUploadNum();
  layoutCarPhotosListView();
  return true;
}

// ---- Album picks ----

void TQCheckPhotosView::openAlbum(bool single, int limit) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto album = TQAllPhotosView::create(bounds(), nullptr);
  album->setViewStyle(TQAllPhotosView::kDelegateStyle);
  album->setDelegate(std::static_pointer_cast<TQCheckPhotosView>(self()));
  if (single) {
    album->setSingleSelection(true);
  } else {
    album->setMaxPickerNumber(limit);
  }
  navigator->openView(album, kFromBottom, 0);
}

void TQCheckPhotosView::onClickAddCarPhoto() {
  pick_ = {};
  pick_.mode = Mode::Grid;
  // totalImagesCount() counts the first photo as 1 even when there is none, so this is the number
  // of free grid places: with 4 grid photos, 16 - 5 = 11.
  openAlbum(false, int(kMaxSlots + 1 - totalImagesCount()));
}

void TQCheckPhotosView::onClickAddFirstPhoto() {
  pick_ = {};
  pick_.mode = Mode::First;
  openAlbum(true, 0);
}

void TQCheckPhotosView::changeImage(const Slot& slot) {
  pick_ = {};
  pick_.mode = Mode::Replace;
  pick_.target = slot;
  openAlbum(true, 0);
}

void TQCheckPhotosView::tqImagePickerController(TQAllPhotosView& view, const PhotoEntries& infos) {
  // The intake gets its own copy of pick_. Saving goes on after the album has closed, and a new
  // pick must not change the mode or the target of this one.
  storeImageToLocalCacheWithImageArray(infos, std::make_shared<Intake>(pick_));
  pick_ = {};
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->closeView(view.self(), kFromBottom);
}

void TQCheckPhotosView::cancelChooseImageWithPickView(TQAllPhotosView& view) {
  pick_ = {};
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->closeView(view.self(), kFromBottom);
}

// ---- Grid operations ----

void TQCheckPhotosView::firstCarPhotoName(const Slot& slot) {
  if (!slot || !slot->hasPhoto()) return;
  if (!headerPhoto_) {
    // No first-photo slot yet: one is made for the photo.
    const std::string name = *slot->imageName();
    // Name and picture are taken before the slot is cleared, because the new first-photo slot is
    // filled from them.
    const auto picture = slot->firstImage();
    slot->setPhotoInfo(std::nullopt);
    placeFirstPhoto(name, picture);
    layoutCarPhotosListView();
    return;
  }
  // The two trade photos; neither file is deleted, and an empty first photo leaves the grid
  // slot empty where it stands.
  const auto keptName = slot->imageName();
  // Both values are held as copies, since the next call overwrites them in the slot.
  const auto keptPicture = slot->firstImage();
  slot->setPhotoInfo(headerPhoto_->imageName().value_or(""), headerPhoto_->firstImage());
  // Deleting the first photo only hides its slot, so it has to be shown again before it can
  // present the traded photo.
  headerPhoto_->setHidden(false);
  headerPhoto_->setPhotoInfo(keptName.value_or(""), keptPicture);
}

void TQCheckPhotosView::delCarPhotoName(const Slot& slot) {
  if (!slot) return;
  // The first photo has no place in the list: its slot is emptied and hidden, which uncovers the
  // add button beneath, and the grid stays as it is.
  if (slot == headerPhoto_) {
    slot->setPhotoInfo(std::nullopt);
    btnLastAdd_->setFrame({btnLastAdd_->frame().origin, kAddSize});
    slot->setHidden(true);
    layoutCarPhotosListView();
    updateNoUploadNum();
    return;
  }
  auto found = std::find(arrCarPhotos_.begin(), arrCarPhotos_.end(), slot);
  if (found == arrCarPhotos_.end()) return;
  slot->setPhotoInfo(std::nullopt);
  // Every slot is taken off the panel and the layout adds back those still listed, so the later
  // photos each move up one cell.
  for (const auto& each : arrCarPhotos_) each->removeFromSuperview();
  // If the caller passed a reference to the list's own element, slot means a different photo or
  // none after this line, so it must not be read below.
  arrCarPhotos_.erase(found);
  if (arrCarPhotos_.size() < size_t(kPositionCells))
    arrCarPhotos_.push_back(makeSlot({{0, 0}, kSlotSize}, false));
  layoutCarPhotosListSubViews();
  layoutCarPhotosListView();
  // The slots behind the gap have moved and a filler may have been added, so the tags are set
  // afresh to 100 plus the index.
  for (size_t i = 0; i < arrCarPhotos_.size(); ++i) arrCarPhotos_[i]->setTag(int(kGridTag + i));
  resetModelProress();
  updateNoUploadNum();
}

long TQCheckPhotosView::indexOfSlot(const TQNewCarPhotoView& slot) const {
  for (size_t i = 0; i < arrCarPhotos_.size(); ++i) {
    if (arrCarPhotos_[i].get() == &slot) return long(i);
  }
  return -1;
}

long TQCheckPhotosView::indexOfTargetPoint(const ui::Point& point,
                                           const TQNewCarPhotoView& slot) const {
  for (size_t i = 0; i < arrCarPhotos_.size(); ++i) {
    // The dragged slot is left out, because its own frame contains its centre and it would find
    // itself as the target.
    if (arrCarPhotos_[i].get() != &slot && arrCarPhotos_[i]->frame().contains(point))
      return long(i);
  }
  return -1;
}

void TQCheckPhotosView::onLongTap(TQNewCarPhotoView& slot, ui::GestureRecognizer& press) {
  // Measured within the slot, which follows the finger. The difference from startPoint_ is
  // therefore only the step still to be made: a finger that went down at x 40 and now reads 46
  // moves the centre by 6 and then reads about 40 again.
  const ui::Point point = press.locationInView(&slot);
  auto view = std::static_pointer_cast<TQNewCarPhotoView>(slot.self());
  switch (press.state()) {
    case ui::GestureRecognizerState::Began: {
      startPoint_ = point;
      originPoint_ = slot.center();
      contain_ = false;
      traded_ = false;
      const long index = indexOfSlot(slot);
      if (index >= 0) indexTouchBegin_ = index;
      vCarList_->bringSubviewToFront(view.get());
      ui::View::animate(kAnimation, [view] {
        view->setTransform(ui::AffineTransform::makeScale(1.1, 1.1));
        view->setAlpha(0.7);
      });
      break;
    }
    case ui::GestureRecognizerState::Changed: {
      ui::Point center = slot.center();
      center.x += point.x - startPoint_.x;
      center.y += point.y - startPoint_.y;
      slot.setCenter(center);
      const long target = indexOfTargetPoint(center, slot);
      // Outside any other cell the slot just follows the finger; the last home remains in
      // originPoint_ for its release.
      if (target < 0 || indexTouchBegin_ < 0) {
        contain_ = false;
        break;
      }
      auto other = arrCarPhotos_[size_t(target)];
      // The order matters: the old home is kept before originPoint_ is overwritten, and the other
      // slot's centre is read before the animation moves it.
      const ui::Point home = originPoint_;
      originPoint_ = other->center();
      ui::View::animate(kAnimation, [other, home] { other->setCenter(home); });
      // The two slots trade places; the ones between do not shift. Dragging slot 0 over slot 2
      // puts the latter in cell 0, and index 2 becomes the start for the next trade in the same
      // drag.
      std::swap(arrCarPhotos_[size_t(target)], arrCarPhotos_[size_t(indexTouchBegin_)]);
      indexTouchBegin_ = target;
      contain_ = true;
      traded_ = true;
      break;
    }
    case ui::GestureRecognizerState::Ended:
    case ui::GestureRecognizerState::Cancelled:
    case ui::GestureRecognizerState::Failed: {
      // The slot settles in the cell of its list place.
      const ui::Point home = originPoint_;
      // The block holds the slot by shared pointer. Cancelled and failed presses end here as well,
      // or the slot would stay enlarged, faded and off its cell.
      ui::View::animate(kAnimation, [view, home] {
        view->setTransform(ui::AffineTransform::identity());
        view->setAlpha(1);
        view->setCenter(home);
      });
      if (traded_) {
        for (size_t i = 0; i < arrCarPhotos_.size(); ++i)
          arrCarPhotos_[i]->setTag(int(kGridTag + i));
      }
      break;
    }
    default:
      break;
  }
}

// ---- Counts ----

long TQCheckPhotosView::addedCarPhotosCount() const {
  return long(std::count_if(arrCarPhotos_.begin(), arrCarPhotos_.end(),
                            [](const Slot& slot) { return slot->hasPhoto(); }));
}

// The first photo counts as 1 whether or not it has been chosen; photoCount() takes that off again
// for the number shown to the user.
long TQCheckPhotosView::totalImagesCount() const { return 1 + addedCarPhotosCount(); }

long TQCheckPhotosView::notUploadNum() const {
  // Counts each cell whose state is not kUploaded, with or without a photo. The success test in
  // resetUploadButtonState() allows for the empty ones.
  const long grid =
      long(std::count_if(arrCarPhotos_.begin(), arrCarPhotos_.end(), [](const Slot& slot) {
        return slot->uploadState() != TQNewCarPhotoView::kUploaded;
      }));
  return grid + (headerUploaded() ? 0 : 1);
}

long TQCheckPhotosView::uploadedNum() const { return totalImagesCount() - notUploadNum(); }

bool TQCheckPhotosView::headerUploaded() const {
  return headerPhoto_ && headerPhoto_->isUploaded();
}

bool TQCheckPhotosView::headerImageSelected() const {
  return headerPhoto_ && headerPhoto_->hasPhoto();
}

long TQCheckPhotosView::indexOfUploadingCarPhoto() const {
  for (size_t i = 0; i < arrCarPhotos_.size(); ++i) {
    if (arrCarPhotos_[i]->uploadState() == TQNewCarPhotoView::kNotUploaded) return long(i);
  }
  // 0 also stands for no match, so the notice then speaks of photo 1.
  return 0;
}

long TQCheckPhotosView::photoCount() const {
  return totalImagesCount() - (headerImageSelected() ? 0 : 1);
}

void TQCheckPhotosView::updateNoUploadNum() {
  if (!btnUpload_) return;
  btnUpload_->setTitle("上传（" + std::to_string(photoCount()) + "）", ui::ControlState::Normal);
  // The total reaches 16 only with 15 grid photos, as the first photo is counted in any case; the
  // add button then loses its height.
  if (totalImagesCount() >= kMaxSlots + 1)
    btnLastAdd_->setFrame({btnLastAdd_->frame().origin, {kAddSize.width, 0}});
}

void TQCheckPhotosView::resetModelProress() {
  auto car = saleCar_ ? saleCar_->mCarInfoEdit() : nullptr;
  // The weights add up to 100: 59 for the form fields, 20 for the grid photos, 20 for an uploaded
  // photo or a licence image and 1 for the user's region. Without a car only the last three can
  // count.
  int sum = 0;
  if (car) {
    auto positive = [](const base::Json& value) { return base::integerValue(value) > 0; };
    sum += positive(car->productid) ? 20 : 0;
    sum += positive(car->provinceid) ? 4 : 0;
    sum += positive(car->drivemileage) ? 4 : 0;
    sum += positive(car->colorid) ? 4 : 0;
    sum += given(car->firstregtime) ? 4 : 0;
    sum += positive(car->bookprice) ? 4 : 0;
    if (car->salesPerson) {
      sum += given(car->salesPerson->salesname) ? 5 : 0;
      sum += given(car->salesPerson->salesphone) ? 5 : 0;
    }
    sum += given(car->vincode) ? 5 : 0;
    sum += given(car->usercomment) ? 4 : 0;
  }
  const long total = totalImagesCount();
  // The first photo earns nothing here. Three grid photos make a total of 4 and give 4 * 3 = 12;
  // photos beyond the captioned cells add no more.
  sum += total >= 2 ? kPhotoPercent * int(std::min(total, long(kPositionCells)) - 1) : 0;
  if (uploadedNum() >= 1 || (car && given(car->driverlicenseimage))) sum += 20;
  auto user = UserInfoModel::loadModel();
  if (user && given(user->cname) && given(user->pname)) sum += 1;
  updateProressText(std::min(sum, 100));
}

void TQCheckPhotosView::updateProressText(int percent) {
  if (percent == percent_) return;
  percent_ = percent;
  mInfoProgress_->setProgress(float(percent) / 100.0f);
  mPercentageLabel_->setText(std::to_string(percent) + "%");
}

// ---- Upload pass ----

void TQCheckPhotosView::setButtonTitle(const std::string& title, bool red) {
  btnUpload_->setTitle(title, ui::ControlState::Normal);
  btnUpload_->setTitleColor(red ? kCheckRed : ui::Color::white(), ui::ControlState::Normal);
}

void TQCheckPhotosView::onClickUploadButton() {
  if (isUploading_) {
    const bool first =
        headerPhoto_ && headerPhoto_->uploadState() == TQNewCarPhotoView::kNotUploaded;
    const std::string message =
        first ? "正在上传首图"
              : "正在上传第 " + std::to_string(indexOfUploadingCarPhoto() + 1) + " 张图片";
    // The notice has no buttons; didPresentAlertView() takes it down after 1.5 seconds.
    ui::AlertView::create("正在上传", message, std::static_pointer_cast<TQCheckPhotosView>(self()),
                          std::nullopt, {})
        ->show();
    return;
  }
  // uploadedNum() equals the total only when notUploadNum() is 0. If a cell is still waiting, even
  // an empty one, a pass runs; with nothing to send it goes straight to resetUploadButtonState().
  if ((addedCarPhotosCount() == 0 && headerUploaded()) || totalImagesCount() == uploadedNum())
    return openEditInfoView();
  isUploading_ = true;
  passRunning_ = true;
  uploadIndex_ = 0;
  if (headerPhoto_ && !headerPhoto_->isUploaded() && headerPhoto_->hasPhoto()) {
    svMainView_->scrollRectToVisible({0, 0, 1, 1}, true);
    setButtonTitle(kUploadingTitle, false);
    std::weak_ptr<TQCheckPhotosView> weak = std::static_pointer_cast<TQCheckPhotosView>(self());
    // The outcome is ignored, so the grid is sent even if the first photo fails. The slot's state
    // keeps the result for the check at the end.
    headerPhoto_->uploadImageWithBlock([weak](bool) {
      if (auto self = weak.lock()) self->uploadCarImages();
    });
    return;
  }
  uploadCarImages();
}

void TQCheckPhotosView::uploadCarImages() {
  std::weak_ptr<TQCheckPhotosView> weak = std::static_pointer_cast<TQCheckPhotosView>(self());
  // One upload at a time: the loop passes over uploaded and empty slots, starts the next and
  // returns. Its finish block moves the index on and calls this method again. The index also moves
  // after a failure, so a failed photo waits for the next pass instead of being repeated without
  // end.
  while (uploadIndex_ < arrCarPhotos_.size()) {
    auto slot = arrCarPhotos_[uploadIndex_];
    if (!slot->isUploaded() && slot->hasPhoto()) {
      setButtonTitle(kUploadingTitle, false);
      svMainView_->scrollRectToVisible(slot->convertRectToView(slot->bounds(), svMainView_.get()),
                                       true);
      slot->uploadImageWithBlock([weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        ++self->uploadIndex_;
        self->uploadCarImages();
      });
      return;
    }
    ++uploadIndex_;
  }
  uploadIndex_ = 0;
  ui::Rect end = btnUpload_->frame();
  // Aims 44 points below the button's top edge, so that the list scrolls far enough to show the
  // button in full.
  end.origin.y += 44;
  svMainView_->scrollRectToVisible(end, true);
  resetUploadButtonState();
}

void TQCheckPhotosView::resetUploadButtonState() {
  // Both flags are cleared before the result is judged, so the next tap can start a new pass or
  // open the form.
  isUploading_ = false;
  passRunning_ = false;
  const long added = addedCarPhotosCount();
  const long waiting = notUploadNum();
  // Empty cells count as waiting, so up to the captioned cells the sum is compared. With 6 cells
  // and 3 uploaded photos, 3 + 3 = 6 passes; if one of them or the first photo is not uploaded, 3
  // + 4 = 7 fails. Beyond that number nothing may be waiting.
  const bool success = added == 0                ? headerUploaded()
                       : added <= kPositionCells ? added + waiting <= kPositionCells
                                                 : waiting == 0;
  if (success) {
    setButtonTitle(kSuccessTitle, false);
    // With just the first photo uploaded the form does not open by itself, leaving time to add
    // more; the next tap on the button opens it.
    if (added == 0) return;
    base::performAfterDelay(self(), kFormDelay, [weak = weakSelf()] {
      if (auto self = std::static_pointer_cast<TQCheckPhotosView>(weak.lock()))
        self->openEditInfoView();
    });
    return;
  }
  setButtonTitle(headerImageSelected() ? kFailedTitle : kNoFirstPhotoTitle, true);
}

void TQCheckPhotosView::newCarPhotoViewFinishUploadImageByClick(TQNewCarPhotoView&, bool success) {
  // A pass under way works the button out itself when it ends.
  if (passRunning_) return;
  // A single photo sent by a tap may have been the last one missing, so success repeats the whole
  // check and can open the form. A failure only drops the flag and leaves the title.
  if (success) return resetUploadButtonState();
  isUploading_ = false;
}

void TQCheckPhotosView::openEditInfoView() {
  auto view = saleCarView();
  if (!view) return;
  saleCar_->initView();
  ui::Rect frame = view->frame();
  frame.origin.y = kTopHeight;
  ui::View::animate(kAnimation, [view, frame] { view->setFrame(frame); });
  // The bonus is given on the first opening only. It is added to the number shown, and the next
  // resetModelProress() counts afresh without it.
  if (isRecord_) return;
  isRecord_ = true;
  auto user = UserInfoModel::loadModel();
  // Presence is enough here, while resetModelProress() also wants both names to be non-empty. A
  // bar at 19 goes to 23 with them and to 21 without.
  const bool region = user && user->cname && user->pname;
  const int bonus = region ? 4 : 2;
  updateProressText(percent_ + bonus);
}

void TQCheckPhotosView::backTopView() {
  svMainView_->setContentOffset({0, 0}, false);
  if (auto view = saleCarView()) view->setFrame({});
}

// ---- Price area ----

const base::Json& TQCheckPhotosView::priceDic() const {
  static const base::Json none;
  // Before an answer has come the caller gets a shared null value. Otherwise the reference points
  // into priceDic_ and ends when a later answer replaces it, so it should not be kept.
  return priceDic_ ? *priceDic_ : none;
}

void TQCheckPhotosView::getPrice() {
  if (apiPriceHelper_) {
    // The helper is reused, and an earlier request is cancelled so that its answer cannot replace
    // the newer one.
    apiPriceHelper_->cancel();
  } else {
    apiPriceHelper_ = APIHelper::create();
  }
  std::weak_ptr<TQCheckPhotosView> weak = std::static_pointer_cast<TQCheckPhotosView>(self());
  apiPriceHelper_->setFinishBlock(
      [weak](const APIHelper::Ptr& request, const std::optional<base::Error>&) {
        auto self = weak.lock();
        if (!self) return;
        AMToastView::toastView()->hide();
        if (!request->data().empty()) {
          const BaseModel envelope = BaseModel::initWithData(request->data());
          // Only a return code of 0 with an object as result is kept. After any other answer
          // priceDic_ stays as it was, and the form still gets its car below, so a failed request
          // does not hold up the editing.
          if (envelope.returncode == 0 && envelope.result.is_object())
            self->priceDic_ = std::make_unique<base::Json>(envelope.result);
        }
        if (!self->saleCar_) return;
        self->saleCar_->initView();
        self->saleCar_->setMCarInfo(self->mCarInfo_);
      });
  base::Json params = base::Json::object();
  params["specid"] = mCarInfo_->productid;
  auto user = UserInfoModel::loadModel();
  params["pid"] = user && user->pid ? base::Json(*user->pid) : base::Json();
  api::getpricearea(*apiPriceHelper_, params);
}

// ---- Top bar and draft ----

void TQCheckPhotosView::onClickTopBar(ui::Control& sender) {
  if (sender.tag() == kCheckCancelTag) {
    auto prompt = ui::AlertView::create(std::nullopt, kDraftPrompt,
                                        std::static_pointer_cast<TQCheckPhotosView>(self()), "取消",
                                        {"确定"});
    // Kept to tell this prompt from the uploading notice, because both alerts report to this view.
    draftPrompt_ = prompt;
    prompt->show();
    return;
  }
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto rules = TQWebDetailViewController::create(bounds());
  rules->loadWebPage(api::getAddCarRuleWebURL());
  navigator->openView(rules, kOpenFromRight, 0);
}

void TQCheckPhotosView::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (&alert != draftPrompt_.lock().get()) return;
  // The cancel button leaves as well, just without a draft. The other button leaves only once the
  // draft has been stored.
  if (buttonIndex != alert.cancelButtonIndex() && !saveDraft()) return;
  leave();
}

void TQCheckPhotosView::didPresentAlertView(ui::AlertView& alert) {
  // The draft prompt has to wait for an answer and must not be taken down by the timer.
  if (&alert == draftPrompt_.lock().get()) return;
  // The uploading notice goes by itself.
  std::weak_ptr<ui::AlertView> notice = std::static_pointer_cast<ui::AlertView>(alert.self());
  base::performAfterDelay(self(), kNoticeTime, [notice] {
    if (auto shown = notice.lock()) shown->dismissWithClickedButtonIndex(0, true);
  });
}

std::string TQCheckPhotosView::photoReferences() const {
  std::string text;
  auto add = [&text](const Slot& slot) {
    if (!slot) return;
    std::optional<std::string> reference;
    // An uploaded photo is listed by its address, any other by its local file name, so a draft can
    // mix the two. Empty slots leave no gap: an uploaded first photo, an empty cell and a local
    // photo give two entries, and a place in the text is not a cell number.
    if (slot->isUploaded()) {
      reference = slot->fullImg();
    } else if (slot->hasPhoto()) {
      reference = slot->imageName();
    }
    if (!reference) return;
    if (!text.empty()) text += ",";
    text += *reference;
  };
  add(headerPhoto_);
  for (const auto& slot : arrCarPhotos_) add(slot);
  return text;
}

bool TQCheckPhotosView::saveDraft() {
  // Before the price-area answer the form has no model yet: the screen's car is stored.
  auto car = saleCar_ ? saleCar_->mCarInfoEdit() : nullptr;
  if (!car) car = mCarInfo_;
  // Written into the model itself, so the references stay in the car even if storing fails and the
  // user goes on working.
  car->imgurls = photoReferences();
  if (!storeCarDraft(car).stored) {
    // The screen stays, so that nothing of the work is lost.
    AMToastView::toastView()->showMessage(kDraftNotStoredMessage,
                                          ui::Image::named(AMToastView::kErrorIconName), 2);
    return false;
  }
  // Posted only after the draft has been stored, so a listener that reloads at this point can find
  // it.
  base::NotificationCenter::defaultCenter().post("refreshCarStatus", nullptr, {{"style", 0}});
  return true;
}

void TQCheckPhotosView::leave() {
  auto navigator = TQViewController::sharedNavigator();
  auto back = std::dynamic_pointer_cast<ui::View>(preView());
  // The view that opened this screen is handed over if it still exists, else this one. Without a
  // navigator the screen stays open.
  if (navigator) navigator->closeView(back ? back : self(), kFromBottom);
}
