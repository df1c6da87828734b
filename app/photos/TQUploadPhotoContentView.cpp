/*
 * Manages a grid of car photos followed by an add tile, from picking and storing through
 * restoring, reordering and editing to deletion. arrPhotoView_ keeps the tiles in display order,
 * the first being the cover, and arrImage_ keeps the models handed to the editor. A tap stores its
 * tile in vUploadTemp_, which the sheets and the flows they start read later. Camera and album
 * photos both pass through saveImages, where a worker stores the files and the main queue updates
 * the tiles. The owner learns of new heights, tile lists and results through the delegate.
 */
#include "app/photos/TQUploadPhotoContentView.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/core/util/TQUtitly.h"
#include "app/photos/CarDrafts.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/dispatch_queue.h"
#include "platform/device/album_picker_controller.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/progress_alert_view.h"
#include "platform/ui/screen.h"

namespace {
constexpr double kSwapAnimation = 0.2;
constexpr const char* kGridPage = "TQUploadPhotoContentView";
constexpr double kProcessedHold = 0.5;
}  // namespace

std::shared_ptr<TQUploadPhotoContentView> TQUploadPhotoContentView::create() {
  auto grid = ui::makeView<TQUploadPhotoContentView>(ui::Rect{});
  // Only the finished grid can be the add tile's delegate, which its taps need.
  grid->vAddPhoto_->setDelegate(grid);
  return grid;
}

void TQUploadPhotoContentView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
  // With no photos yet the add tile takes the first place; it later moves to the place after the
  // last photo.
  vAddPhoto_ = TQUploadPhotoView::create(frameAtIndex(0));
  vAddPhoto_->setTag(kAddTileTag);
  addSubview(vAddPhoto_);
}

ui::Rect TQUploadPhotoContentView::frameAtIndex(size_t index) {
  // The width left by three tiles is split into four equal gaps, one on each side and two between.
  // Index 4 lands in the middle column of the second row.
  const double gap = (ui::Screen::main().bounds().width() - 3 * kTileWidth) / 4;
  return {gap + (gap + kTileWidth) * double(index % 3), 15 + kRowPitch * double(index / 3),
          kTileWidth, kTileHeight};
}

double TQUploadPhotoContentView::heightForCount(size_t count) {
  // Counts the row of the add tile, which sits at index `count`: two photos still fit in one row,
  // while three already need a second.
  return kRowPitch * double(count / 3) + 98;
}

void TQUploadPhotoContentView::setEnable(bool enable) {
  enable_ = enable;
  setUserInteractionEnabled(enable);
}

// ---- Counts and addresses ----

unsigned TQUploadPhotoContentView::uploadedNumber() const {
  return unsigned(std::count_if(arrPhotoView_.begin(), arrPhotoView_.end(), [](const Tile& tile) {
    // An absent and an empty address both mean that the photo is not uploaded. The add tile is not
    // in this list and is never counted.
    auto url = tile->getImageUrl();
    return url && !url->empty();
  }));
}

// Joins the addresses in display order, so the cover comes first if it has one. Tiles without an
// address leave no stray comma: "a", none, "b" gives "a,b".
std::string TQUploadPhotoContentView::getCarInfoImageUrls() const {
  std::string urls;
  for (const auto& tile : arrPhotoView_) {
    auto url = tile->getImageUrl();
    if (!url || url->empty()) continue;
    if (!urls.empty()) urls += ",";
    urls += *url;
  }
  return urls;
}

bool TQUploadPhotoContentView::isUploading() const {
  return std::any_of(arrPhotoView_.begin(), arrPhotoView_.end(),
                     [](const Tile& tile) { return tile->photoState() == 1; });
}

// ---- Tiles ----

TQUploadPhotoContentView::Tile TQUploadPhotoContentView::tileOf(
    const TQUploadPhotoView& view) const {
  // Turns the reference from a tile's callback into an owning pointer. The add tile is not in
  // arrPhotoView_ and needs its own check; a view that is neither gives null.
  if (&view == vAddPhoto_.get()) return vAddPhoto_;
  const long index = indexOfTile(view);
  return index < 0 ? nullptr : arrPhotoView_[size_t(index)];
}

long TQUploadPhotoContentView::indexOfTile(const TQUploadPhotoView& view) const {
  for (size_t i = 0; i < arrPhotoView_.size(); ++i) {
    if (arrPhotoView_[i].get() == &view) return long(i);
  }
  return -1;
}

void TQUploadPhotoContentView::displayPhoto(const TQImageModel::Ptr& model) {
  // The add tile hides at the limit, so a grid never takes more tiles than it has places.
  if (arrPhotoView_.size() >= kMaxPhotoNumber) return;
  // The new tile takes the place the add tile has now, and the add tile moves one further once the
  // list has grown.
  auto tile = TQUploadPhotoView::create(frameAtIndex(arrPhotoView_.size()));
  addSubview(tile);
  tile->setDelegate(std::static_pointer_cast<TQUploadPhotoContentView>(self()));
  tile->setMImage(model);
  arrPhotoView_.push_back(tile);
  vAddPhoto_->setFrame(frameAtIndex(arrPhotoView_.size()));
  layoutUploadsView();
}

void TQUploadPhotoContentView::reloadPhoto(const TQImageModel::Ptr& model) {
  for (const auto& tile : arrPhotoView_) {
    // Models are matched by identity, so a model that no tile holds changes nothing.
    if (tile->mImage() == model) return tile->setMImage(model);
  }
}

void TQUploadPhotoContentView::layoutUploadsView() {
  const double height = heightForCount(arrPhotoView_.size());
  ui::Rect frame = this->frame();
  frame.size.height = height;
  setFrame(frame);
  // The grid resizes itself before it tells the owner, so the owner can lay out around the new
  // frame.
  if (auto owner = delegate()) owner->uploadPhotoContentViewDidUpdateHeight(*this, height);
  // Evaluated on every layout, so the add tile comes back once a deletion frees a place.
  vAddPhoto_->setHidden(arrPhotoView_.size() == kMaxPhotoNumber);
}

void TQUploadPhotoContentView::resetPhotoViews() {
  // The marks are rebuilt from the order of the list, so this has to run after whatever changes
  // which tile is first.
  for (const auto& tile : arrPhotoView_) tile->setFirstImage(false);
  if (!arrPhotoView_.empty()) arrPhotoView_.front()->setFirstImage(true);
}

void TQUploadPhotoContentView::reportTiles() {
  if (auto owner = delegate())
    owner->uploadPhotoContentViewDidFinishPickingPhotos(*this, arrPhotoView_);
}

// ---- Restoring ----

void TQUploadPhotoContentView::downloadImages(const std::vector<TQImageModel::Ptr>& models) {
  arrImage_.insert(arrImage_.end(), models.begin(), models.end());
  if (arrImage_.empty()) return;
  for (const auto& model : arrImage_) displayPhoto(model);
  reportTiles();
  if (arrPhotoView_.empty()) return;
  resetPhotoViews();
  // Downloads are started tile by tile, so the tiles must exist by now.
  downloadImages();
}

void TQUploadPhotoContentView::downloadImages() {
  // The callbacks hold the grid weakly: a download that ends after the grid is gone reports to
  // nobody and does not keep it alive.
  auto weak = weakSelf();
  for (const auto& tile : arrPhotoView_) {
    tile->downloadImage(
        {},
        [weak](TQUploadPhotoView& view) {
          auto self = weak.lock();
          auto owner = self ? self->delegate() : nullptr;
          if (owner) owner->uploadPhotoContentViewDownloadingPhotoSuccess(*self, view);
        },
        [weak](const std::optional<base::Error>&, TQUploadPhotoView& view) {
          auto self = weak.lock();
          auto owner = self ? self->delegate() : nullptr;
          if (owner) owner->uploadPhotoContentViewDownloadingPhotoFail(*self, view);
        });
  }
}

// ---- Taps and sheets ----

void TQUploadPhotoContentView::uploadPhotoViewDidPickingPhoto(TQUploadPhotoView& view) {
  // Remembered because the sheets answer later and their handlers are not given the tile.
  vUploadTemp_ = tileOf(view);
  if (!vUploadTemp_) return;
  auto url = view.getImageUrl();
  auto local = view.getImageLocal();
  const bool hasUrl = url && !url->empty();
  // State 2 offers a retry instead of a sheet: a photo with an address is downloaded again, and
  // one without is left to the owner to upload again.
  if (view.photoState() == 2 && hasUrl) return view.downloadImage({}, {}, {});
  if (view.photoState() == 2) {
    if (auto owner = delegate())
      owner->uploadPhotoContentViewDidSelectReUploadingPhoto(*this, view);
    return;
  }
  // A tile with an address or a local file already has a photo and gets the edit sheet. One with
  // neither, such as the add tile, leads to the camera or the album.
  if (hasUrl || (local && !local->empty())) return replaceUploadPhoto();
  getUploadPhoto();
}

void TQUploadPhotoContentView::getUploadPhoto() {
  auto sheet = ui::ProgressAlertView::actionSheet("建议使用相机按照引导拍摄图片");
  auto weak = weakSelf();
  sheet->addButton("拍照", [weak](ui::ProgressAlertView&) {
    if (auto self = weak.lock()) self->takePhoto();
  });
  sheet->addButton("相册选择", [weak](ui::ProgressAlertView&) {
    if (auto self = weak.lock()) self->pickerPhoto();
  });
  sheet->addCancelButton("取消", {});
  sheet->show();
}

void TQUploadPhotoContentView::replaceUploadPhoto() {
  auto sheet = ui::ProgressAlertView::actionSheet(std::nullopt);
  auto weak = weakSelf();
  sheet->addButton("遮挡", [weak](ui::ProgressAlertView&) {
    if (auto self = weak.lock()) self->editImage();
  });
  // The cover itself is not offered the choice to become the cover.
  if (!arrPhotoView_.empty() && vUploadTemp_ != arrPhotoView_.front()) {
    sheet->addButton("设为封面", [weak](ui::ProgressAlertView&) {
      if (auto self = weak.lock()) self->setFirstImage();
    });
  }
  sheet->addButton("删除", [weak](ui::ProgressAlertView&) {
    if (auto self = weak.lock()) self->deleteImage();
  });
  sheet->addCancelButton("取消", {});
  sheet->show();
}

// ---- Cover, delete, drag ----

void TQUploadPhotoContentView::setFirstImage() {
  const long index = vUploadTemp_ ? indexOfTile(*vUploadTemp_) : -1;
  // Index 0 is already the cover, and -1 means that the tile is not, or no longer, in the grid.
  if (index <= 0) return;
  auto first = arrPhotoView_.front();
  auto chosen = vUploadTemp_;
  for (const auto& tile : arrPhotoView_) tile->setFirstImage(false);
  chosen->setFirstImage(true);
  // Both frames are copied before either tile moves, since each tile needs the other's old frame.
  const ui::Rect firstFrame = first->frame();
  const ui::Rect chosenFrame = chosen->frame();
  ui::View::animate(kSwapAnimation, [first, chosen, firstFrame, chosenFrame] {
    chosen->setFrame(firstFrame);
    first->setFrame(chosenFrame);
  });
  // A swap and not an insertion: choosing tile 3 sends the old cover to place 3 and leaves tiles 1
  // and 2 where they are.
  std::swap(arrPhotoView_.front(), arrPhotoView_[size_t(index)]);
}

void TQUploadPhotoContentView::uploadPhotoViewDidSelectDeleteBtn(TQUploadPhotoView& view,
                                                                 ui::Button&) {
  vUploadTemp_ = tileOf(view);
  deleteImage();
}

void TQUploadPhotoContentView::deleteImage() {
  if (vUploadTemp_ && vUploadTemp_ != vAddPhoto_) {
    if (auto local = vUploadTemp_->getImageLocal()) deletePhotoUnlessDrafted(*local);
    // The model is taken from the tile, so this has to come before vUploadTemp_ is reset. Dropping
    // it here also keeps it out of the editor.
    std::erase(arrImage_, vUploadTemp_->mImage());
    vUploadTemp_->removeFromSuperview();
    std::erase(arrPhotoView_, vUploadTemp_);
    // Cleared so that no later step works on the removed tile; saveImages treats an empty value as
    // adding.
    vUploadTemp_.reset();
  }
  reportTiles();
  // The remaining tiles close the gap at once, and only the add tile slides to its new place.
  for (size_t i = 0; i < arrPhotoView_.size(); ++i) arrPhotoView_[i]->setFrame(frameAtIndex(i));
  auto add = vAddPhoto_;
  const ui::Rect addFrame = frameAtIndex(arrPhotoView_.size());
  auto weak = weakSelf();
  ui::View::animate(
      kSwapAnimation, [add, addFrame] { add->setFrame(addFrame); },
      [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        // Height, visibility of the add tile and the cover mark are settled after the slide, from
        // the list as it is by then.
        self->layoutUploadsView();
        self->resetPhotoViews();
      });
}

long TQUploadPhotoContentView::indexOfTargetPoint(const ui::Point& center,
                                                  const TQUploadPhotoView& dragged) const {
  for (size_t i = 0; i < arrPhotoView_.size(); ++i) {
    // The dragged tile is left out because its frame contains its own center and would match
    // itself.
    if (arrPhotoView_[i].get() != &dragged && arrPhotoView_[i]->frame().contains(center))
      return long(i);
  }
  return -1;
}

void TQUploadPhotoContentView::uploadPhotoViewLongPressed(
    TQUploadPhotoView& view, ui::LongPressGestureRecognizer& recognizer) {
  vUploadTemp_ = tileOf(view);
  if (!vUploadTemp_ || vUploadTemp_ == vAddPhoto_) return;
  auto tile = vUploadTemp_;
  bringSubviewToFront(tile.get());
  // Measured inside the tile, which moves along with the finger, so the difference from
  // startPoint_ is only the step the tile still has to catch up.
  const ui::Point point = recognizer.locationInView(tile.get());
  switch (recognizer.state()) {
    case ui::GestureRecognizerState::Began:
      startPoint_ = point;
      // The center before the drag is kept because the tile itself moves: it is where the tile
      // returns to, or where the tile it is swapped with goes.
      originPoint_ = tile->center();
      indexTouchBegin_ = indexTouchTarget_ = indexOfTile(*tile);
      ui::View::animate(kSwapAnimation, [tile] {
        tile->setTransform(ui::AffineTransform::makeScale(1.1, 1.1));
        tile->setAlpha(0.7);
      });
      return;
    case ui::GestureRecognizerState::Changed:
    case ui::GestureRecognizerState::Ended: {
      ui::Point center = tile->center();
      // If the tile was grabbed at x 20 and the finger is now at x 50 inside it, the center moves
      // right by 30.
      center.x += point.x - startPoint_.x;
      center.y += point.y - startPoint_.y;
      tile->setCenter(center);
      indexTouchTarget_ = indexOfTargetPoint(center, *tile);
      if (recognizer.state() == ui::GestureRecognizerState::Changed) return;
      break;
    }
    default:
      // A cancelled press ends like a release over no other tile.
      indexTouchTarget_ = -1;
      break;
  }
  // Reached when the press ends or is cancelled, not while the finger is still moving.
  TQLogStatistics::o_app_qvn_publicar_imgorder(kGridPage);
  const ui::Point origin = originPoint_;
  Tile target = indexTouchTarget_ >= 0 ? arrPhotoView_[size_t(indexTouchTarget_)] : nullptr;
  // Without a target the tile glides back to where it was picked up.
  const ui::Point targetCenter = target ? target->center() : origin;
  ui::View::animate(kSwapAnimation, [tile, target, origin, targetCenter] {
    tile->setTransform(ui::AffineTransform::identity());
    tile->setAlpha(1);
    if (target) target->setCenter(origin);
    tile->setCenter(targetCenter);
  });
  if (!target) {
    indexTouchBegin_ = -1;
  } else if (indexTouchBegin_ >= 0 && indexTouchBegin_ != indexTouchTarget_) {
    // The two tiles trade places and those between stay: dragging 4 onto 1 leaves 2 and 3 alone.
    // Place 0 may be involved, so the cover mark is set anew afterwards.
    std::swap(arrPhotoView_[size_t(indexTouchBegin_)], arrPhotoView_[size_t(indexTouchTarget_)]);
    indexTouchBegin_ = indexTouchTarget_ = 0;
    resetPhotoViews();
  }
}

// ---- New photos ----

void TQUploadPhotoContentView::takePhoto() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  TQLogStatistics::c_app_qvn_publicar_takephoto(kGridPage);
  auto camera = AMPhotoPickerController::create(AMPhotoPickerController::kGuided);
  camera->setPhotoDelegate(std::static_pointer_cast<TQUploadPhotoContentView>(self()));
  camera->setSourceType(device::ImagePickerSourceType::Camera);
  // Only the free places are offered. The subtraction cannot wrap, since displayPhoto stops at
  // kMaxPhotoNumber tiles.
  camera->setMaxPickerNumber(unsigned(kMaxPhotoNumber - arrPhotoView_.size()));
  navigator->presentViewController(camera, true);
}

void TQUploadPhotoContentView::pickerPhoto() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  TQLogStatistics::c_app_qvn_publicar_fromalbum(kGridPage);
  auto picker = device::AlbumPickerController::create();
  const bool adding = vUploadTemp_ == vAddPhoto_;
  // The add tile may take as many photos as there are free places, while any other tile takes one.
  picker->setMaximumNumberOfSelection(adding ? int(kMaxPhotoNumber - arrPhotoView_.size()) : 1);
  auto weak = weakSelf();
  // The picker closes itself before it answers.
  picker->setCompletion([weak](std::optional<std::vector<device::AlbumPick>> picks) {
    auto self = weak.lock();
    // No answer or an empty selection leaves the grid as it was.
    if (!self || !picks || picks->empty()) return;
    std::vector<NewPhoto> photos;
    for (auto& pick : *picks) photos.push_back({TQImageModel::create(), pick.fullResolutionImage});
    self->saveImages(std::move(photos));
  });
  navigator->presentViewController(picker, true);
}

AMPhotoPickerControllerDelegate::ImageSaver
TQUploadPhotoContentView::photoPickerControllerDidFinishSaveImage(AMPhotoPickerController&) {
  // The function captures nothing, so it does not depend on the grid still being there. The model
  // serves only to turn the stored name into the path that the camera gets back.
  return [](const std::shared_ptr<ui::Image>& image) -> std::optional<std::string> {
    auto name = TQImageModel::saveImage(image);
    if (!name) return std::nullopt;
    auto model = TQImageModel::create();
    model->setLocalImagePath(*name);
    return model->getLocalImagePath();
  };
}

void TQUploadPhotoContentView::photoPickerControllerDidFinishPickingMediaWithInfos(
    AMPhotoPickerController& camera, const PhotoEntries* infos) {
  camera.dismissViewController(true);
  if (!infos) return;
  std::vector<NewPhoto> photos;
  for (const auto& entry : *infos) {
    // Entries that have no stored file are passed over, since there is no picture to read for
    // them.
    if (!entry || !entry->file || entry->file->empty()) continue;
    auto model = TQImageModel::create();
    model->setLocalImagePath(*entry->file);
    // The null image tells saveImages to read the picture from the model's file.
    photos.push_back({model, nullptr});
  }
  if (!photos.empty()) saveImages(std::move(photos));
}

void TQUploadPhotoContentView::photoPickerControllerDidCancel(AMPhotoPickerController& camera) {
  // The shots stored for this camera go with it: none of them reaches the grid.
  std::vector<std::string> names;
  for (const auto& entry : camera.photoInfos().value_or(PhotoEntries())) {
    if (entry && entry->file) names.push_back(*entry->file);
  }
  deletePhotosUnlessDrafted(names);
  camera.dismissViewController(true);
}

void TQUploadPhotoContentView::photoPickerControllerBeyondMaxNumber(AMPhotoPickerController&) {
  char text[64];
  std::snprintf(text, sizeof text, kLimitToast, long(kMaxPhotoNumber));
  AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kErrorIconName), 2);
}

void TQUploadPhotoContentView::saveImages(std::vector<NewPhoto> photos) {
  // The models join the list before they are stored; one whose photo fails is taken out again
  // below.
  for (const auto& photo : photos) arrImage_.push_back(photo.model);
  processingAlert_ = ui::ProgressAlertView::create("处理图片中", "请稍后...", "0 %");
  auto weak = weakSelf();
  // Decided once, before the worker starts, so that a later change of vUploadTemp_ cannot split
  // one batch between two ways of showing it.
  const bool adding = vUploadTemp_ == vAddPhoto_ || !vUploadTemp_;
  // Work begins only when the alert is on screen, so its progress can be seen from the first
  // photo.
  processingAlert_->setAppearedHandler([weak, photos = std::move(photos), adding] {
    // Storing a photo and reading its picture back cost a frame or more each: a worker does
    // both, one photo after the other, and hands each back in order to be shown as it is.
    base::DispatchQueue::global(base::DispatchQueue::Priority::Low).async([weak, photos, adding] {
      const size_t count = photos.size();
      for (size_t i = 0; i < count; ++i) {
        // Checked before each photo, so the rest is not stored once the grid is gone.
        if (weak.expired()) return;
        const auto& photo = photos[i];
        // Read before setLocalImage gives the model its new name, since the old file can be found
        // only through this value.
        const auto previous = photo.model->localImagePath();
        // Album picks carry their image, while camera shots come without one and are read through
        // the model.
        auto name = TQImageModel::saveImage(photo.image ? photo.image : photo.model->originImage());
        auto stored = name ? LocalPhotoFiles::image(*name) : nullptr;
        // The tiles, the models' new names and the alert are changed on the main queue only. The
        // photo is captured as a copy, because the worker's list may be gone by then.
        base::dispatchMain([weak, photo, previous, name, stored, i, count, adding] {
          auto self = weak.lock();
          if (!self) return;
          if (self->processingAlert_) {
            // Failed photos count too, as this runs before the name is checked. The third of five
            // shows 0.6 and "3 / 5".
            self->processingAlert_->setProgress(
                double(i + 1) / double(count),
                std::to_string(i + 1) + " / " + std::to_string(count));
          }
          if (!name) {
            // A photo that cannot be stored gets no tile and is not kept either.
            std::erase(self->arrImage_, photo.model);
            return;
          }
          photo.model->setLocalImage(*name, stored);
          // The camera's own copy (a local name or a path) is not needed once the photo is
          // stored again.
          if (previous && *previous != *name) {
            // The camera's copy may be known by a local name or by a path with a slash, and each
            // is removed in its own way. An unchanged name never gets here, as that file is the
            // one just stored.
            if (LocalPhotoFiles::isLocalName(*previous)) {
              deletePhotoUnlessDrafted(*previous);
            } else if (previous->find('/') != std::string::npos) {
              std::error_code ignored;
              std::filesystem::remove(*previous, ignored);
            }
          }
          if (adding)
            self->displayPhoto(photo.model);
          else
            self->reloadPhoto(photo.model);
        });
      }
      // Queued after the blocks of all the photos, so it runs when the last tile has been handled.
      base::dispatchMain([weak] {
        if (auto self = weak.lock()) self->finishProcessing();
      });
    });
  });
  processingAlert_->show();
}

void TQUploadPhotoContentView::finishProcessing() {
  // Taking the alert out of the member makes a second call return early, so the batch is finished
  // once.
  auto alert = std::exchange(processingAlert_, nullptr);
  if (!alert) return;
  auto weak = weakSelf();
  // The owner gets the tiles, and the user the question about editing, after the closing message
  // and not on top of it.
  alert->finishWithMessage("图片处理完成", kProcessedHold, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->resetPhotoViews();
    self->reportTiles();
    self->showEditAlert();
  });
}

void TQUploadPhotoContentView::showEditAlert() {
  auto ask = ui::ProgressAlertView::alert(std::nullopt, "照片美美的，去遮挡下车牌吧");
  ask->addButton("不用了", [](ui::ProgressAlertView&) {
    TQLogStatistics::c_app_qvn_publicar_alert_cancel(kGridPage);
  });
  auto weak = weakSelf();
  ask->addButton("去遮挡", [weak](ui::ProgressAlertView&) {
    TQLogStatistics::c_app_qvn_publicar_alert_editimg(kGridPage);
    if (auto self = weak.lock()) self->editImage();
  });
  ask->show();
}

// ---- Sticker editor ----

void TQUploadPhotoContentView::editImage() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  size_t select = size_t(-1);  // nothing preselected
  if (vUploadTemp_ && vUploadTemp_ != vAddPhoto_) {
    // Looked up by model and not by tile index, because swapping tiles does not reorder arrImage_
    // and the two orders can differ.
    auto found = std::find(arrImage_.begin(), arrImage_.end(), vUploadTemp_->mImage());
    if (found != arrImage_.end()) select = size_t(found - arrImage_.begin());
  }
  auto editor = TQEditPhotosView::create(navigator->vMain()->bounds(), arrImage_, select);
  editor->setDelegate(std::static_pointer_cast<TQUploadPhotoContentView>(self()));
  navigator->openView(editor, 4, 0);
}

void TQUploadPhotoContentView::editPhotosViewDone(TQEditPhotosView&, const TQImageModels&,
                                                  const TQImageModels& edited) {
  // With nothing edited no alert appears and the owner is not told.
  if (edited.empty()) return;
  processingAlert_ = ui::ProgressAlertView::create("重新加载中", "请稍后...",
                                                   "1/" + std::to_string(edited.size()));
  auto weak = weakSelf();
  // The chain starts once the alert has appeared, and it stops quietly if the grid is gone.
  processingAlert_->setAppearedHandler([weak, edited] {
    if (auto self = weak.lock()) self->saveImageToAlbumn(edited, 0);
  });
  processingAlert_->show();
}

// Handles one photo per call and continues from the save's callback with the next index, so the
// photos are saved one after another. The call whose index equals the list's size closes the alert
// and tells the owner.
void TQUploadPhotoContentView::saveImageToAlbumn(TQImageModels edited, size_t index) {
  auto weak = weakSelf();
  if (index >= edited.size()) {
    auto alert = std::exchange(processingAlert_, nullptr);
    if (!alert) return;
    alert->finishWithMessage("加载完成", 1.5, [weak] {
      auto self = weak.lock();
      auto owner = self ? self->delegate() : nullptr;
      if (owner) owner->uploadPhotoContentViewDidFinishEditingPhotos(*self);
    });
    return;
  }
  const auto& model = edited[index];
  if (processingAlert_) {
    // The count moves before the photo is saved: the first of four shows 0.25 and "1 / 4" while it
    // is being worked on.
    processingAlert_->setProgress(
        double(index + 1) / double(edited.size()),
        std::to_string(index + 1) + " / " + std::to_string(edited.size()));
  }
  reloadPhoto(model);
  // Carries its own copy of the list, since the save may answer after this call has returned.
  auto next = [weak, edited, index] {
    if (auto self = weak.lock()) self->saveImageToAlbumn(edited, index + 1);
  };
  // A photo that cannot be read is passed over, so that the chain always ends.
  auto image = model->originImage();
  if (!image) return next();
  // The result is not looked at, so a failed save also moves on to the next photo.
  TQUtitly::shareTQUtitly().saveImageForPhoto(
      image, [next](bool, const std::optional<base::Error>&) { next(); });
}
