#pragma once
// The collection view: items in sections placed by a flow layout on a scroll view. As with the
// table, only the items (and section headers and footers) that show have views; they are made by
// the data source from the collection view's reuse pools (registered factories make new ones) and
// go back to the pools when they scroll away.
//
// Data source and delegate are held weakly; operations are named after the phone's selectors (the
// first keyword and the one that says what is asked: collectionView:cellForItemAtIndexPath: is
// collectionViewCellForItemAtIndexPath; the flow layout's questions leave out "layout:").
// Optional questions answer std::nullopt when not implemented.
//
//   auto layout = ui::CollectionViewFlowLayout::create();
//   layout->setItemSize({80, 80});
//   auto grid = ui::CollectionView::create(frame, layout);
//   grid->registerCellFactory("photo", [] { return PhotoCell::create(); });

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/collection_view_cell.h"
#include "platform/ui/collection_view_flow_layout.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/visible_cells.h"

namespace ui {

class CollectionView;

enum class CollectionViewScrollPosition {
  None,
  Top,
  CenteredVertically,
  Bottom,
  Left,
  CenteredHorizontally,
  Right,
};

class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;
  virtual int collectionViewNumberOfItemsInSection(CollectionView&, int section) = 0;
  virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(
      CollectionView&, IndexPath indexPath) = 0;
  // Absent: one section.
  virtual std::optional<int> numberOfSectionsInCollectionView(CollectionView&) {
    return std::nullopt;
  }
  // A section's header or footer (kind kCollectionElementKindSectionHeader / …Footer) where the
  // layout gives it room; none shows nothing there.
  virtual std::shared_ptr<CollectionReusableView> collectionViewViewForSupplementaryElementOfKind(
      CollectionView&, const std::string& /*kind*/, IndexPath) {
    return nullptr;
  }
};

class CollectionViewDelegate : public ScrollViewDelegate {
 public:
  // Absent: true.
  virtual std::optional<bool> collectionViewShouldHighlightItemAtIndexPath(CollectionView&,
                                                                           IndexPath) {
    return std::nullopt;
  }
  virtual void collectionViewDidHighlightItemAtIndexPath(CollectionView&, IndexPath) {}
  virtual void collectionViewDidUnhighlightItemAtIndexPath(CollectionView&, IndexPath) {}
  // Absent: true.
  virtual std::optional<bool> collectionViewShouldSelectItemAtIndexPath(CollectionView&,
                                                                        IndexPath) {
    return std::nullopt;
  }
  virtual void collectionViewDidSelectItemAtIndexPath(CollectionView&, IndexPath) {}
  // Absent: true.
  virtual std::optional<bool> collectionViewShouldDeselectItemAtIndexPath(CollectionView&,
                                                                          IndexPath) {
    return std::nullopt;
  }
  virtual void collectionViewDidDeselectItemAtIndexPath(CollectionView&, IndexPath) {}
  virtual void collectionViewWillDisplayCell(CollectionView&, CollectionViewCell&, IndexPath) {}
  virtual void collectionViewDidEndDisplayingCell(CollectionView&, CollectionViewCell&, IndexPath) {
  }

  // The flow layout's questions; absent: the layout's own values.
  virtual std::optional<Size> collectionViewSizeForItemAtIndexPath(CollectionView&, IndexPath) {
    return std::nullopt;
  }
  virtual std::optional<EdgeInsets> collectionViewInsetForSectionAtIndex(CollectionView&, int) {
    return std::nullopt;
  }
  virtual std::optional<double> collectionViewMinimumLineSpacingForSectionAtIndex(CollectionView&,
                                                                                  int) {
    return std::nullopt;
  }
  virtual std::optional<double> collectionViewMinimumInteritemSpacingForSectionAtIndex(
      CollectionView&, int) {
    return std::nullopt;
  }
  virtual std::optional<Size> collectionViewReferenceSizeForHeaderInSection(CollectionView&, int) {
    return std::nullopt;
  }
  virtual std::optional<Size> collectionViewReferenceSizeForFooterInSection(CollectionView&, int) {
    return std::nullopt;
  }
};

class CollectionView : public ScrollView {
  QV_CLASS(CollectionView, ScrollView)

 public:
  static std::shared_ptr<CollectionView> create(const Rect& frame,
                                                std::shared_ptr<CollectionViewFlowLayout> layout) {
    return makeView<CollectionView>(frame, std::move(layout));
  }
  explicit CollectionView(std::shared_ptr<CollectionViewFlowLayout> layout = nullptr);
  ~CollectionView() override;
  void initWithFrame(const Rect& frame) override;

  const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }
  void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);
  std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::shared_ptr<CollectionViewDataSource> dataSource);
  std::shared_ptr<CollectionViewDelegate> delegate() const { return collectionDelegate_.lock(); }
  // Also the scroll view's delegate.
  void setDelegate(std::shared_ptr<CollectionViewDelegate> delegate);
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);

  // ---- Reuse ----
  using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
  using SupplementaryFactory = std::function<std::shared_ptr<CollectionReusableView>()>;
  void registerCellFactory(const std::string& identifier, CellFactory factory);
  void registerSupplementaryViewFactory(const std::string& kind, const std::string& identifier,
                                        SupplementaryFactory factory);
  // A waiting cell of the identifier, or a new one from its factory (a plain cell without one).
  std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier,
                                                          IndexPath indexPath);
  std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(
      const std::string& kind, const std::string& identifier, IndexPath indexPath);
  size_t reusableCellCount() const;

  // ---- Data ----
  void reloadData();
  // Both ask the data source again for everything (the layout needs it); the items that show
  // are made again.
  void reloadSections(const std::vector<int>& sections);
  void reloadItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
  // Runs `updates` (which changes the data) and reloads; `completion` runs on the main loop.
  void performBatchUpdates(const std::function<void()>& updates,
                           std::function<void(bool finished)> completion = {});
  int numberOfSections() const;
  int numberOfItemsInSection(int section) const;

  // ---- Items ----
  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(IndexPath indexPath);
  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleItems();
  std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
  // Content coordinates.
  std::optional<IndexPath> indexPathForItemAtPoint(const Point& point) const;
  Rect frameForItemAtIndexPath(IndexPath indexPath) const;
  std::shared_ptr<CollectionReusableView> supplementaryViewForElementKind(const std::string& kind,
                                                                          int section);
  void scrollToItemAtIndexPath(IndexPath indexPath, CollectionViewScrollPosition position,
                               bool animated);

  // ---- Selection ----
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  std::vector<IndexPath> indexPathsForSelectedItems() const;
  // Programmatic: the delegate hears nothing.
  void selectItemAtIndexPath(std::optional<IndexPath> indexPath, bool animated,
                             CollectionViewScrollPosition position);
  void deselectItemAtIndexPath(IndexPath indexPath, bool animated);

 protected:
  void layoutSubviews() override;
  void contentOffsetDidChange() override { setNeedsLayout(); }

 private:
  friend class CollectionViewCell;
  using SupplementaryKey = std::pair<std::string, int>;
  void ensureLayout() const;
  void tile();
  void recycleCell(const std::shared_ptr<CollectionViewCell>& cell, IndexPath indexPath);
  void recycleAll();
  void setItemSelected(IndexPath indexPath, bool selected);
  void cellTouchBegan(CollectionViewCell& cell);
  void cellTouchEnded(CollectionViewCell& cell, bool inside);
  void cellTouchCancelled(CollectionViewCell& cell);
  void selectByUser(IndexPath indexPath);

  std::shared_ptr<CollectionViewFlowLayout> layout_;
  std::weak_ptr<CollectionViewDataSource> dataSource_;
  std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
  std::shared_ptr<View> backgroundView_;
  bool layoutValid_ = false;
  unsigned long layoutGeneration_ = 0;
  Size preparedForSize_;
  VisibleCells<CollectionViewCell> visibleCells_;
  std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> visibleSupplementary_;
  std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> reusableCells_;
  // By kind and identifier.
  std::map<std::pair<std::string, std::string>,
           std::vector<std::shared_ptr<CollectionReusableView>>>
      reusableSupplementary_;
  std::map<std::string, CellFactory> cellFactories_;
  std::map<std::pair<std::string, std::string>, SupplementaryFactory> supplementaryFactories_;
  std::set<IndexPath> selected_;
  std::optional<IndexPath> highlighted_;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;
};

}  // namespace ui
