#pragma once
// The system's ready-made album picker: presented modally, a grid of the library's photos newest
// first, four to a row, each tap ticking or unticking a photo up to a maximum (a tap beyond it
// shows the system's alert). "完成" hands back every ticked photo, in the order ticked, with its
// full-resolution and screen-sized pictures (decoded by workers of low priority while the picker
// slides away, the answer coming once both are done);
// "取消" hands back nothing. The picker dismisses itself before it answers. Thumbnails show as
// workers make them. A refused library shows the system's notice; one not yet decided asks first.
//
//   auto picker = device::AlbumPickerController::create();
//   picker->setMaximumNumberOfSelection(9);
//   picker->setCompletion(base::bindWeak(self(), &Screen::didPick));
//   navigator->presentViewController(picker, true);

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/device/library_asset.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/view_controller.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace device {

struct AlbumPick {
  std::shared_ptr<LibraryAsset> asset;
  std::shared_ptr<ui::Image> fullResolutionImage;
  std::shared_ptr<ui::Image> fullScreenImage;
};

class AlbumPickerController : public ui::ViewController,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegate {
  QV_CLASS(AlbumPickerController, ui::ViewController)

 public:
  static constexpr int kColumns = 4;
  static constexpr double kSpacing = 2;
  static constexpr double kBarHeight = 64;

  static std::shared_ptr<AlbumPickerController> create() {
    return ui::makeViewController<AlbumPickerController>();
  }
  AlbumPickerController();
  ~AlbumPickerController() override;

  int maximumNumberOfSelection() const { return maximum_; }
  void setMaximumNumberOfSelection(int maximum) { maximum_ = maximum; }
  // The picks after "完成"; nullopt after "取消".
  using Completion = std::function<void(std::optional<std::vector<AlbumPick>> picks)>;
  void setCompletion(Completion completion) { completion_ = std::move(completion); }

  const std::vector<std::shared_ptr<LibraryAsset>>& assets() const { return assets_; }
  // Grid positions of the ticked photos, in the order ticked.
  const std::vector<size_t>& ticked() const { return ticked_; }
  const std::shared_ptr<ui::CollectionView>& grid() const { return grid_; }

  // ui::CollectionViewDataSource, ui::CollectionViewDelegate
  int collectionViewNumberOfItemsInSection(ui::CollectionView&, int section) override;
  std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(
      ui::CollectionView&, ui::IndexPath indexPath) override;
  void collectionViewDidSelectItemAtIndexPath(ui::CollectionView&,
                                              ui::IndexPath indexPath) override;

 protected:
  void loadView() override;
  void viewWillAppear(bool animated) override;

 private:
  void showLibrary(MediaAuthorization status);
  bool isTicked(size_t index) const;
  // Has a worker of low priority make the thumbnail of the photo at `index`, and shows it.
  void makeThumbnail(size_t index);
  void updateDone();
  void onCancel();
  void onDone();

  int maximum_ = 9;
  Completion completion_;
  std::vector<std::shared_ptr<LibraryAsset>> assets_;
  std::vector<size_t> ticked_;
  std::shared_ptr<ui::CollectionView> grid_;
  std::shared_ptr<ui::Button> done_;
  std::shared_ptr<ui::Label> refusal_;
};

}  // namespace device
