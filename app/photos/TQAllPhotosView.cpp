/*
 * Shows the album as rows of tiles, keeps the ticks within a limit and passes the chosen photos
 * on. Building the view asks for album access; consent leads to a background read and a table
 * reload, anything else to a notice with a settings button. The grid, the tick count and the
 * hand-over all work from the same asset list. The confirm button and the camera both end in
 * collectPhotoInfos, which decodes the ticked photos and then gives the list to the delegate or to
 * the check screen, depending on the view's style.
 */
#include "app/photos/TQAllPhotosView.h"

#include <cmath>

#include "app/core/api/PageAddresses.h"
#include "app/core/util/OMG.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebDetailViewController.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/text.h"
#include "platform/device/application.h"
#include "platform/device/library_asset.h"
#include "platform/device/services.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQAllPhotosView)

namespace {

constexpr double kAlbumBarHeight = 64;
constexpr double kTileSpace = 80;
constexpr double kAlbumRowHeight = 79;
constexpr int kCancelTag = 1;
constexpr int kRulesTag = 2;
constexpr int kAlbumOpenFromRight = 1;
constexpr int kAlbumFromBottom = 4;
const ui::Color kAlbumBackground = ui::Color::fromRGB(236, 238, 240);
const ui::Color kAlbumGrey = ui::Color::fromRGB(141, 142, 144);
const ui::Color kAlbumAccent = ui::Color::fromRGB(11, 149, 255);
constexpr ui::ControlStates kButtonStates[] = {
    ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected};
// Must stay the exact opening of kRefusal: its length marks the part of the notice that gets the
// larger font.
constexpr const char* kRefusalFirstLine = "没有权限访问您的相册";
constexpr const char* kRefusal =
    "没有权限访问您的相册\n\n请到“设置-隐私照片”里\n把”Veltrano“的开关打开即可";

}  // namespace

std::shared_ptr<TQAllPhotosView> TQAllPhotosView::create(
    const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> carInfo) {
  // The view is owned by a shared pointer before it is initialised, because initWithFrame already
  // asks for self().
  auto view = std::make_shared<TQAllPhotosView>();
  view->carInfo_ = std::move(carInfo);
  view->initWithFrame(frame);
  return view;
}

void TQAllPhotosView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  const double width = frame.width(), height = frame.height();
  setBackgroundColor(kAlbumBackground);
  topBar_ = TQTopBar::create({0, 0, width, kAlbumBarHeight});
  topBar_->setLetfTitle("取消");
  topBar_->btnTitle()->setTitle("选择照片", ui::ControlState::Normal);
  topBar_->setRightTitle("规则");
  topBar_->btnLeft()->setTag(kCancelTag);
  topBar_->btnRight()->setTag(kRulesTag);
  for (const auto& button : {topBar_->btnLeft(), topBar_->btnRight()})
    button->addTarget(this, &TQAllPhotosView::onClickTopBar, ui::ControlEvent::TouchUpInside);
  addSubview(topBar_);
  // Whole tiles only: a width of 375 gives 4 columns, and one below 80 gives 0, which the row
  // count has to guard against.
  columns_ = int(std::floor(width / kTileSpace));

  // The 60 points left at the bottom hold the confirm button: 8 above it, 44 for itself and 8
  // below.
  tableView_ = ui::TableView::create({0, kAlbumBarHeight, width, height - kAlbumBarHeight - 60},
                                     ui::TableViewStyle::Plain);
  tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                  ui::Autoresizing::FlexibleHeight);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setAllowsSelection(false);
  tableView_->setRowHeight(kAlbumRowHeight);
  auto self = std::static_pointer_cast<TQAllPhotosView>(this->self());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);

  mComplateBtn_ = ui::Button::create({8, height - 52, width - 16, 44});
  mComplateBtn_->setTitle("确认", ui::ControlState::Normal);
  mComplateBtn_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  mComplateBtn_->titleLabel()->setFont(ui::Font::boldSystemFont(17));
  mComplateBtn_->layer()->setCornerRadius(5);
  mComplateBtn_->setClipsToBounds(true);
  mComplateBtn_->addTarget(this, &TQAllPhotosView::onClickComplateButton,
                           ui::ControlEvent::TouchUpInside);
  // The button needs its size by now, since this paints a background as large as its bounds.
  setComplateLook(0);
  readAlbum();
  addSubview(tableView_);
  addSubview(mComplateBtn_);
}

void TQAllPhotosView::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  setIsSupportGesturesToBack(false);
}

// ---- The album ----

void TQAllPhotosView::readAlbum() {
  photoAssets_.clear();
  // Held weakly, so that a pending permission request or album read does not keep a closed view
  // alive; each step checks it again on the main loop before touching the view.
  std::weak_ptr<TQAllPhotosView> weak = std::static_pointer_cast<TQAllPhotosView>(self());
  AMToastView::toastView(true)->showLoading("正在加载...",
                                            [] { AMToastView::toastView()->hide(); });
  auto library = device::Services::photoLibrary();
  library->requestAuthorization([weak](device::MediaAuthorization status) {
    base::dispatchMain([weak, status] {
      auto view = weak.lock();
      if (!view) return;
      if (status == device::MediaAuthorization::Authorized) {
        view->loadAssets();
      } else {
        AMToastView::toastView()->hide();
        view->showRefusal();
      }
    });
  });
}

void TQAllPhotosView::loadAssets() {
  std::weak_ptr<TQAllPhotosView> weak = std::static_pointer_cast<TQAllPhotosView>(self());
  std::weak_ptr<TQAssetParent> parent = weak;
  base::DispatchQueue::global().async([weak, parent] {
    // A list of its own: the table reads only the finished one.
    std::vector<std::shared_ptr<TQAsset>> assets;
    for (auto& photo : device::Services::photoLibrary()->assets()) {
      // Videos and other kinds get no tile.
      if (photo.kind != device::AssetKind::Photo) continue;
      assets.push_back(TQAsset::create(device::LibraryAsset::create(std::move(photo)), parent));
    }
    base::dispatchMain([weak, assets = std::move(assets)]() mutable {
      auto view = weak.lock();
      if (!view) return;
      // The camera tile goes in before the list is published, so the table never shows a loaded
      // album without it; it takes index 0, and 8 photos make 9 tiles.
      assets.insert(assets.begin(), TQAsset::takePhotoButton(ui::Image::named("camera_old")));
      view->photoAssets_ = std::move(assets);
      AMToastView::toastView()->hide();
      view->tableView_->reloadData();
    });
  });
}

void TQAllPhotosView::showRefusal() {
  const ui::Rect screen = ui::Screen::main().bounds();
  auto notice = ui::Label::create();
  notice->setNumberOfLines(0);
  notice->setTextAlignment(ui::TextAlignment::Center);
  notice->setTextColor(kAlbumGrey);
  ui::TextAttributes body, firstLine;
  body.font = ui::Font::systemFont(15);
  body.foregroundColor = kAlbumGrey;
  firstLine.font = ui::Font::systemFont(20);
  ui::AttributedString text(kRefusal, body);
  // The range counts UTF-16 units: the first line has 10 of them but 30 bytes in UTF-8, so its
  // byte length would carry the large font into the lines below.
  text.addAttributes(firstLine, {0, base::utf16Length(kRefusalFirstLine)});
  notice->setAttributedText(text);
  // Sized before it is centred, and centred before the button is placed, as the button's position
  // is taken from the label's lower edge.
  notice->sizeToFit();
  notice->setCenter({screen.width() / 2, (bounds().height() - kAlbumBarHeight) / 2});
  insertSubviewAbove(notice, tableView_.get());
  auto settings =
      ui::Button::create({(screen.width() - 140) / 2, notice->frame().maxY() + 5, 140, 40});
  settings->setBackgroundColor(kAlbumAccent);
  settings->layer()->setCornerRadius(5);
  settings->setTitle("去设置", ui::ControlState::Normal);
  settings->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  settings->titleLabel()->setFont(ui::Font::systemFont(15));
  settings->addTarget(
      this,
      [](ui::Control&, const ui::Event*) {
        device::Services::application()->openURL("prefs:root");
      },
      ui::ControlEvent::TouchUpInside);
  insertSubviewAbove(settings, notice.get());
}

// ---- Grid ----

int TQAllPhotosView::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  if (columns_ <= 0) return 0;
  // Rounds up so that a partly filled last row counts: 9 tiles in 4 columns give (9 + 3) / 4 = 3
  // rows.
  return int((photoAssets_.size() + size_t(columns_) - 1) / size_t(columns_));
}

std::vector<std::shared_ptr<TQAsset>> TQAllPhotosView::assetsForIndexPath(
    ui::IndexPath indexPath) const {
  // For 9 tiles in 4 columns, row 2 covers indexes 8 up to but not including 9, a single tile. A
  // row past the end returns an empty list instead of a reversed range.
  const size_t first = size_t(indexPath.row) * size_t(columns_);
  const size_t last = std::min(photoAssets_.size(), first + size_t(columns_));
  if (first >= last) return {};
  return {photoAssets_.begin() + std::ptrdiff_t(first),
          photoAssets_.begin() + std::ptrdiff_t(last)};
}

std::shared_ptr<ui::TableViewCell> TQAllPhotosView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<TQAssetCell>(table.dequeueReusableCell("Cell"));
  if (cell) {
    cell->setAssets(assetsForIndexPath(indexPath));
  } else {
    cell = TQAssetCell::create(assetsForIndexPath(indexPath), "Cell");
  }
  // Set on new and reused cells alike; the cell reports through two separate delegates, and this
  // view serves as both.
  auto self = std::static_pointer_cast<TQAllPhotosView>(this->self());
  cell->setDelegate(self);
  cell->setMdelegate(self);
  return cell;
}

// ---- Ticks ----

int TQAllPhotosView::totalSelectedAssets() const {
  // Counted afresh from the tiles on each call, so there is no stored total that could drift from
  // the ticks.
  return int(std::count_if(photoAssets_.begin(), photoAssets_.end(),
                           [](const auto& asset) { return asset->selected(); }));
}

void TQAllPhotosView::showLimitToast() {
  AMToastView::toastView()->showMessage(kLimitMessage,
                                        ui::Image::named(AMToastView::kErrorIconName), 2);
}

bool TQAllPhotosView::isValidTapped() {
  // Strictly below the limit, so there is room for one more: with a limit of 9, 8 ticks pass and 9
  // bring the toast.
  if (totalSelectedAssets() < maxPickerNumber_) return true;
  showLimitToast();
  return false;
}

void TQAllPhotosView::assetSelected(TQAsset& asset) {
  if (!singleSelection_) return;
  for (const auto& other : photoAssets_) {
    if (other.get() != &asset && other->selected()) other->setSelected(false);
  }
  // The tick just removed may sit in another row than the tapped tile, so the whole table is
  // refreshed.
  tableView_->reloadData();
}

// The flag is ignored and the ticks are recounted, because in single selection one tap can also
// clear a tick elsewhere.
void TQAllPhotosView::assetCellTappedAndImgIsSelected(bool) {
  setComplateLook(totalSelectedAssets());
}

void TQAllPhotosView::setComplateLook(int ticked) {
  // The colour differs only between no tick and some, so the image is made at 0 and 1 and kept
  // from 2 on. This relies on the count passing through 1 on its way up.
  if (ticked <= 1) {
    const auto colour = ticked == 0 ? kAlbumGrey : kAlbumAccent;
    auto image = OMG::imageWithColor(colour, mComplateBtn_->bounds().size);
    for (auto state : kButtonStates) mComplateBtn_->setBackgroundImage(image, state);
  }
  mComplateBtn_->setTitle(ticked == 0 ? "确认" : "确认（" + std::to_string(ticked) + "）",
                          ui::ControlState::Normal);
  mCanComplate_ = ticked > 0;
}

// ---- Camera ----

void TQAllPhotosView::clickTakePhoto() {
  const int ticked = totalSelectedAssets();
  auto navigator = TQViewController::sharedNavigator();
  if (ticked >= maxPickerNumber_) {
    showLimitToast();
    return;
  }
  if (!navigator) return;
  auto camera = AMPhotoPickerController::create(AMPhotoPickerController::kGuided);
  camera->setPhotoDelegate(std::static_pointer_cast<TQAllPhotosView>(self()));
  camera->setSourceType(device::ImagePickerSourceType::Camera);
  // The camera gets what the ticks leave over: with a limit of 9 and 4 ticked, 5 shots. The check
  // above keeps the difference positive, so the conversion to unsigned cannot wrap.
  camera->setMaxPickerNumber(unsigned(maxPickerNumber_ - ticked));
  navigator->presentViewController(camera, true);
}

void TQAllPhotosView::photoPickerControllerBeyondMaxNumber(AMPhotoPickerController&) {
  showLimitToast();
}

void TQAllPhotosView::photoPickerControllerDidCancel(AMPhotoPickerController& camera) {
  camera.dismissViewController(true);
}

void TQAllPhotosView::photoPickerControllerDidFinishPickingMediaWithInfos(
    AMPhotoPickerController& camera, const PhotoEntries* infos) {
  // The camera slides away while the ticked photos are decoded; the hand-over follows both.
  camera.dismissViewController(true, collectPhotoInfos(infos));
}

// ---- Hand-over ----

std::shared_ptr<PhotoEntry> TQAllPhotosView::createPhotoInfoWithALAsset(
    const device::LibraryAsset& asset) {
  auto entry = std::make_shared<PhotoEntry>();
  if (asset.kind() != device::AssetKind::Photo) return entry;
  entry->mediaType = device::kMediaTypeImage;
  auto image = asset.fullScreenImage();
  if (!image) return entry;
  entry->originalImage = image;
  entry->referenceURL = asset.url();
  return entry;
}

// Starts decoding at once and returns the step that the caller must run exactly once, when its own
// side is done. The list is handed over after the last decoded photo and that step have both
// arrived, in whichever order. `shots` may be null and is copied before the return, so it need not
// outlive the call.
std::function<void()> TQAllPhotosView::collectPhotoInfos(const PhotoEntries* shots) {
  std::vector<std::shared_ptr<device::LibraryAsset>> ticked;
  for (const auto& asset : photoAssets_) {
    // The camera tile and tiles without a library asset have nothing to decode.
    if (asset->selected() && !asset->isTakePhotoBtn() && asset->asset())
      ticked.push_back(asset->asset());
  }
  // Each hand-over starts a new list, so an earlier one's photos are not handed on again.
  struct Collecting {
    PhotoEntries entries;
    size_t awaited = 0;
  };
  auto collecting = std::make_shared<Collecting>();
  collecting->entries.resize(ticked.size());
  // Shots follow the ticked photos: with 3 ticked and 2 shots, places 0 to 2 wait for decoding and
  // 3 and 4 are filled already.
  if (shots) collecting->entries.insert(collecting->entries.end(), shots->begin(), shots->end());
  // The extra one stands for the caller's step. With 3 ticked the count is 4; with none it is 1,
  // and the caller's step alone triggers the hand-over.
  collecting->awaited = ticked.size() + 1;
  // A newer collection takes over: an older one that completes later sees a different number and
  // is dropped, so two quick confirmations hand over once.
  const unsigned collection = ++collections_;
  std::weak_ptr<TQAllPhotosView> weak = std::static_pointer_cast<TQAllPhotosView>(self());
  auto arrive = [weak, collecting, collection] {
    // The count has no lock: decoded photos arrive through the main loop, and the returned step
    // has to be run there too.
    if (--collecting->awaited > 0) return;
    auto view = weak.lock();
    if (!view || view->collections_ != collection) return;
    view->mCarPhotoInfos_ = std::move(collecting->entries);
    view->handOver();
  };
  // A screen-sized picture costs a frame or more to decode: workers of low priority make them
  // in parallel, each landing in its own place, so the list keeps the grid's order.
  for (size_t slot = 0; slot < ticked.size(); ++slot) {
    base::DispatchQueue::global(base::DispatchQueue::Priority::Low)
        .async([collecting, slot, arrive, asset = ticked[slot]] {
          auto entry = createPhotoInfoWithALAsset(*asset);
          base::dispatchMain([collecting, slot, arrive, entry = std::move(entry)] {
            // The place is filled before the arrival is counted, since the last arrival moves the
            // whole list away.
            collecting->entries[slot] = entry;
            arrive();
          });
        });
  }
  return arrive;
}

void TQAllPhotosView::onClickComplateButton() {
  if (totalSelectedAssets() == 0) return;
  // With no camera to wait for, the returned step is run immediately and only the decoding
  // remains.
  collectPhotoInfos(nullptr)();
}

void TQAllPhotosView::handOver() {
  // In this style the check screen is never opened, even when the delegate is already gone.
  if (viewStyle_ == kDelegateStyle) {
    if (auto delegate = delegate_.lock()) delegate->tqImagePickerController(*this, mCarPhotoInfos_);
    return;
  }
  auto navigator = TQViewController::sharedNavigator();
  // The screen is created by its registered name and configured through named arguments; if the
  // result is not a TQView, nothing opens.
  auto check = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create(kCheckScreen));
  if (!navigator || !check) return;
  check->setFrame(bounds());
  auto photos = std::make_shared<TQPhotoEntryList>();
  // A new list object for the screen, but with the same shared entries, so a change to an entry
  // shows on both sides.
  photos->entries = mCarPhotoInfos_;
  screen_arguments::setObject(*check, "carInfo", carInfo_);
  screen_arguments::setObject(*check, "carPhotos", photos);
  // The arguments are all set before openView, so the screen has them when it appears; "preView"
  // is left out once that view is gone.
  if (auto back = preView_.lock()) screen_arguments::setDelegate(*check, "preView", back);
  navigator->openView(check, kAlbumOpenFromRight, 0);
}

void TQAllPhotosView::onClickTopBar(ui::Control& sender) {
  auto navigator = TQViewController::sharedNavigator();
  // Both bar buttons land here and are told apart by tag. Cancelling informs the delegate even
  // when there is no navigator to close the view; any other tag opens the rules page.
  if (sender.tag() == kCancelTag) {
    if (navigator) navigator->closeView(self(), kAlbumFromBottom);
    if (auto delegate = delegate_.lock()) delegate->cancelChooseImageWithPickView(*this);
    return;
  }
  if (!navigator) return;
  auto rules = TQWebDetailViewController::create(bounds());
  rules->loadWebPage(api::getAddPhotoRuleWebURL());
  navigator->openView(rules, kAlbumOpenFromRight, 0);
}
