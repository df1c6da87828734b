/*
 * Shows the library's photos as a grid and hands back the ticked ones decoded. loadView builds the
 * views; each appearance then asks for permission, and showLibrary refills assets_ and clears
 * ticked_ on the main loop. Cells, ticks and thumbnail requests all name a photo by its position
 * in assets_, so the two lists have to change together. Picks are decoded by workers and collected
 * on the main loop, and the completion runs only once the dismissal has ended.
 */
#include "platform/device/album_picker_controller.h"

#include <algorithm>

#include "platform/base/dispatch_queue.h"
#include "platform/device/services.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

namespace device {

QV_REGISTER_CLASS(AlbumPickerController)

namespace {

constexpr const char* kCellIdentifier = "photo";
constexpr double kTickSide = 22;
const ui::Color kTint = ui::Color::fromRGB(0, 122, 255);
const ui::Color kBar = ui::Color::fromRGB(248, 248, 248);

// A photo of the grid with the system's tick in its corner.
class AlbumPickerCell : public ui::CollectionViewCell {
  QV_CLASS(AlbumPickerCell, ui::CollectionViewCell)

 public:
  void initWithFrame(const ui::Rect& frame) override {
    ui::CollectionViewCell::initWithFrame(frame);
    photo_ = ui::ImageView::create();
    photo_->setContentMode(ui::ContentMode::ScaleAspectFill);
    photo_->setClipsToBounds(true);
    contentView()->addSubview(photo_);
    tick_ = ui::Label::create();
    tick_->setText("✓");
    tick_->setTextAlignment(ui::TextAlignment::Center);
    tick_->setTextColor(ui::Color::white());
    tick_->setFont(ui::Font::boldSystemFont(14));
    tick_->setBackgroundColor(kTint);
    // Half of the 22-point side, 11, rounds the square label into a disc; the clipping set next
    // cuts the background to it.
    tick_->layer()->setCornerRadius(kTickSide / 2);
    tick_->setClipsToBounds(true);
    contentView()->addSubview(tick_);
  }
  void layoutSubviews() override {
    ui::CollectionViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    photo_->setFrame(bounds);
    tick_->setFrame({bounds.width() - kTickSide - 3, 3, kTickSide, kTickSide});
  }
  // Sets both picture and tick on each call, because a dequeued cell may still carry those of
  // another photo.
  void show(const std::shared_ptr<ui::Image>& image, bool ticked) {
    photo_->setImage(image);
    tick_->setHidden(!ticked);
  }

 private:
  std::shared_ptr<ui::ImageView> photo_;
  std::shared_ptr<ui::Label> tick_;
};

std::shared_ptr<ui::Button> barButton(const std::string& title, const ui::Rect& frame) {
  auto button = ui::Button::create(frame);
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(kTint, ui::ControlState::Normal);
  button->setTitleColor(ui::Color::lightGray(), ui::ControlState::Disabled);
  return button;
}

}  // namespace

AlbumPickerController::AlbumPickerController() = default;
AlbumPickerController::~AlbumPickerController() = default;

void AlbumPickerController::loadView() {
  const ui::Rect bounds = ui::Screen::main().bounds();
  const double width = bounds.width();
  auto root = ui::View::create(bounds);
  root->setBackgroundColor(ui::Color::white());
  setView(root);

  auto bar = ui::View::create({0, 0, width, kBarHeight});
  bar->setBackgroundColor(kBar);
  auto title = ui::Label::create({80, 20, width - 160, 44});
  title->setText("相机胶卷");
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setFont(ui::Font::boldSystemFont(17));
  bar->addSubview(title);
  auto cancel = barButton("取消", {0, 20, 70, 44});
  cancel->addTarget(this, &AlbumPickerController::onCancel, ui::ControlEvent::TouchUpInside);
  bar->addSubview(cancel);
  done_ = barButton("完成", {width - 90, 20, 90, 44});
  done_->addTarget(this, &AlbumPickerController::onDone, ui::ControlEvent::TouchUpInside);
  bar->addSubview(done_);
  root->addSubview(bar);

  // Four tiles need five gaps, counting both edges: at a width of 320, (320 - 2 * 5) / 4 gives
  // tiles of 77.5.
  const double side = (width - kSpacing * (kColumns + 1)) / kColumns;
  auto layout = ui::CollectionViewFlowLayout::create();
  layout->setItemSize({side, side});
  layout->setMinimumLineSpacing(kSpacing);
  layout->setMinimumInteritemSpacing(kSpacing);
  layout->setSectionInset({kSpacing, kSpacing, kSpacing, kSpacing});
  grid_ = ui::CollectionView::create({0, kBarHeight, width, bounds.height() - kBarHeight}, layout);
  grid_->setBackgroundColor(ui::Color::white());
  grid_->registerCellFactory(kCellIdentifier, [] { return ui::makeView<AlbumPickerCell>({}); });
  auto self = std::static_pointer_cast<AlbumPickerController>(this->self());
  grid_->setDataSource(self);
  grid_->setDelegate(self);
  root->addSubview(grid_);

  // Covers the same area as the grid and is added after it, so the notice lies on top once
  // showLibrary unhides it.
  refusal_ = ui::Label::create({20, kBarHeight, width - 40, bounds.height() - kBarHeight});
  refusal_->setNumberOfLines(0);
  refusal_->setTextAlignment(ui::TextAlignment::Center);
  refusal_->setTextColor(ui::Color::gray());
  refusal_->setText("此应用没有权限访问您的照片或视频。\n\n您可以在“设置-隐私-照片”中启用访问。");
  refusal_->setHidden(true);
  root->addSubview(refusal_);
  updateDone();
}

void AlbumPickerController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  // Held weakly so that a permission question left open does not keep a dismissed picker alive.
  std::weak_ptr<AlbumPickerController> weak =
      std::static_pointer_cast<AlbumPickerController>(self());
  // Asks the user while undecided; answers at once otherwise.
  Services::photoLibrary()->requestAuthorization([weak](MediaAuthorization status) {
    // The answer may come on another thread, while showLibrary touches views and the lists the
    // grid reads, so it is moved to the main loop.
    base::dispatchMain([weak, status] {
      if (auto picker = weak.lock()) picker->showLibrary(status);
    });
  });
}

// Starts afresh on each appearance: earlier ticks are dropped, since their positions could point
// at other photos after the refill. Any status but Authorized leaves the grid empty under the
// notice.
void AlbumPickerController::showLibrary(MediaAuthorization status) {
  const bool allowed = status == MediaAuthorization::Authorized;
  refusal_->setHidden(allowed);
  assets_.clear();
  ticked_.clear();
  if (allowed) {
    for (auto& asset : Services::photoLibrary()->assets()) {
      // Skipping other kinds makes positions count photos only: a library of photo, video, photo
      // fills positions 0 and 1.
      if (asset.kind == AssetKind::Photo) assets_.push_back(LibraryAsset::create(std::move(asset)));
    }
  }
  grid_->reloadData();
  updateDone();
}

int AlbumPickerController::collectionViewNumberOfItemsInSection(ui::CollectionView&, int) {
  return int(assets_.size());
}

std::shared_ptr<ui::CollectionViewCell> AlbumPickerController::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& grid, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<AlbumPickerCell>(
      grid.dequeueReusableCell(kCellIdentifier, indexPath));
  const size_t index = size_t(indexPath.item());
  // A negative item turns into a huge size_t, so this one comparison rejects positions on either
  // side of the list.
  if (!cell || index >= assets_.size()) return cell;
  // Decoding a photo costs a frame or more: the tile shows empty until its thumbnail is made.
  auto thumbnail = assets_[index]->thumbnailIfMade();
  cell->show(thumbnail, isTicked(index));
  if (!thumbnail) makeThumbnail(index);
  return cell;
}

// ticked_ is a vector because the order of ticking decides the order of the picks; the price is
// this linear search.
bool AlbumPickerController::isTicked(size_t index) const {
  return std::find(ticked_.begin(), ticked_.end(), index) != ticked_.end();
}

void AlbumPickerController::makeThumbnail(size_t index) {
  std::weak_ptr<AlbumPickerController> weak =
      std::static_pointer_cast<AlbumPickerController>(self());
  makeThumbnailInBackground(
      assets_[index], weak, [weak, index, asset = assets_[index]](auto image) {
        auto picker = weak.lock();
        // The library may have been reloaded while the worker was busy. Comparing the asset as
        // well as the position drops a late picture whose place now belongs to another photo.
        if (!picker || index >= picker->assets_.size() || picker->assets_[index] != asset) return;
        // The tile on screen takes its picture in place: a reload would replace it under a finger
        // that is touching it.
        auto cell = std::dynamic_pointer_cast<AlbumPickerCell>(
            picker->grid_->cellForItemAtIndexPath(ui::IndexPath::forItem(int(index), 0)));
        // No cell comes back for a position that is off screen. The tick is looked up again
        // because it may have changed since the request.
        if (cell) cell->show(image, picker->isTicked(index));
      });
}

void AlbumPickerController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& grid,
                                                                   ui::IndexPath indexPath) {
  // Ticks are the picker's own, not the grid's selection.
  grid.deselectItemAtIndexPath(indexPath, false);
  const size_t index = size_t(indexPath.item());
  auto found = std::find(ticked_.begin(), ticked_.end(), index);
  // Unticking is tested before the limit, so it still works when the maximum is reached. With 4,
  // 7, 2 ticked, tapping 7 leaves 4, 2, and tapping it again gives 4, 2, 7.
  if (found != ticked_.end()) {
    ticked_.erase(found);
  } else if (int(ticked_.size()) >= maximum_) {
    ui::AlertView::create("最多只能选择" + std::to_string(maximum_) + "张照片", std::nullopt,
                          nullptr, "好")
        ->show();
    return;
  } else {
    ticked_.push_back(index);
  }
  // Makes the grid ask for this cell again, which picks up the new state through isTicked; the
  // refused tap above returns early because nothing changed.
  grid.reloadItemsAtIndexPaths({indexPath});
  updateDone();
}

void AlbumPickerController::updateDone() {
  // The button is null until loadView has made it.
  if (!done_) return;
  // Three ticks read "完成(3)"; with none the count is left out and the button is disabled.
  done_->setTitle(ticked_.empty() ? "完成" : "完成(" + std::to_string(ticked_.size()) + ")",
                  ui::ControlState::Normal);
  done_->setEnabled(!ticked_.empty());
}

void AlbumPickerController::onCancel() {
  // The closure takes its own copy, so the answer does not depend on the picker outliving its
  // dismissal.
  auto completion = completion_;
  dismissViewController(true, [completion] {
    if (completion) completion(std::nullopt);
  });
}

void AlbumPickerController::onDone() {
  // Keeps a second tap during the slide from starting another round of decoding and a second
  // answer.
  done_->setEnabled(false);
  // Decoding costs a frame or more a photo: workers decode the picks, in parallel, while the
  // picker slides away, each handing its pick back to the main loop; the completion runs once
  // the slide has ended and the last pick has landed, the picks in the order ticked.
  struct Landing {
    std::vector<AlbumPick> picks;
    size_t awaited = 0;
    Completion completion;
    // The counter has no lock, so arrivals must all happen on the main loop. Whichever comes last,
    // a pick or the end of the slide, finds zero and moves the picks out, which can happen only
    // once.
    void arrive() {
      if (--awaited == 0 && completion) completion(std::move(picks));
    }
  };
  auto landing = std::make_shared<Landing>();
  // Sized up front so that each pick lands in its own slot: if the third ticked photo is decoded
  // first, it still ends up third.
  landing->picks.resize(ticked_.size());
  // The extra one stands for the dismissal: three picks wait for four arrivals, so fast workers
  // alone bring the count to 1 and cannot answer early.
  landing->awaited = ticked_.size() + 1;
  landing->completion = completion_;
  for (size_t slot = 0; slot < ticked_.size(); ++slot) {
    // The job captures the asset and the shared landing but not the picker, so decoding can finish
    // after the picker is gone.
    base::DispatchQueue::global(base::DispatchQueue::Priority::Low)
        .async([landing, slot, asset = assets_[ticked_[slot]]] {
          auto full = asset->fullResolutionImage();
          AlbumPick pick{asset, full, asset->fullScreenImage(full)};
          base::dispatchMain([landing, slot, pick = std::move(pick)]() mutable {
            landing->picks[slot] = std::move(pick);
            landing->arrive();
          });
        });
  }
  dismissViewController(true, [landing] { landing->arrive(); });
}

}  // namespace device
