#pragma once
// A grid of tool tiles (TQShopModuleViewCell) of the shop tab. It keeps no list and no layout
// numbers of its own: the delegate supplies the tiles, tiles per row, the row height, the tile
// size and the icon's top inset, and hears taps. A reload sizes the grid to its rows first, so
// that the host can lay out what lies below it.
//
//   grid->setDelegate(self());
//   grid->reloadUIWithArray(tiles);   // asks the delegate again, reports the new height
//   grid->refreshItemBadge(5, ui::IndexPath::forItem(1, 0));

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/base/json_fwd.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/view.h"

class TQShopContentView;

class TQShopContentViewDelegate {
 public:
  virtual ~TQShopContentViewDelegate() = default;
  // Each tile a dictionary: "title", "icon", and "isNew" for the new-feature mark.
  virtual base::Json dataSourceForShopContentView(TQShopContentView& grid) = 0;
  // Tiles per row and the height of a row, for the grid's height; none: not answered.
  virtual std::optional<long> rowCountForShopContentView(TQShopContentView&) {
    return std::nullopt;
  }
  virtual std::optional<double> heightForItemInShopContentView(TQShopContentView&) {
    return std::nullopt;
  }
  virtual ui::Size sizeForItemInShopContentView(TQShopContentView& grid) = 0;
  virtual double topPanndingOfLabelInCellOfShopContentView(TQShopContentView& grid) = 0;
  // After every reload, once the grid has its new height.
  virtual void shopContentViewFininshLayout(TQShopContentView&) {}
  virtual void shopContentViewDidSelectItemOfIndexPath(TQShopContentView&, ui::IndexPath) {}
};

class TQShopContentView : public ui::View,
                          public ui::CollectionViewDataSource,
                          public ui::CollectionViewDelegate {
  QV_CLASS(TQShopContentView, ui::View)

 public:
  static constexpr const char* kCellIdentifier = "shopModuleCell";
  static constexpr size_t kDividerFromCount = 6;
  static constexpr double kDividerY = 100;

  static std::shared_ptr<TQShopContentView> create(const ui::Rect& frame);
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQShopContentViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQShopContentViewDelegate> delegate);

  // Sizes the grid for the array's count of tiles and reloads them from the delegate.
  void reloadUIWithArray(const base::Json& tiles);
  // Shows `count` on the tile at `indexPath` when its cell is on screen.
  void refreshItemBadge(std::int64_t count, ui::IndexPath indexPath);

  const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
  const std::shared_ptr<ui::View>& vLine() const { return vLine_; }

  // ui::CollectionViewDataSource, ui::CollectionViewDelegate
  int collectionViewNumberOfItemsInSection(ui::CollectionView&, int section) override;
  std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(
      ui::CollectionView& collection, ui::IndexPath indexPath) override;
  std::optional<ui::Size> collectionViewSizeForItemAtIndexPath(ui::CollectionView&,
                                                               ui::IndexPath) override;
  void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collection,
                                              ui::IndexPath indexPath) override;

 protected:
  void layoutSubviews() override;

 private:
  base::Json tiles();

  std::shared_ptr<ui::CollectionView> collectionView_;
  std::shared_ptr<ui::View> vLine_;
  std::weak_ptr<TQShopContentViewDelegate> delegate_;
};
