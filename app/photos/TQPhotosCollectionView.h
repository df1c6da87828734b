#pragma once
// The samples as thumbnails: style 2 is the guided camera's strip, one horizontal row of 4:3
// items filling the strip's height less 30; any other style a vertical grid of three columns.
// The layout is worked out once, from the view's frame when the first items arrive. A tap on an
// item goes to the delegate.
//
//   auto strip = TQPhotosCollectionView::create({0, 44, 375, 100}, 2);
//   strip->setDelegate(camera);
//   strip->setArrItem(TQPhotosCollectionModel::sampleSet());
//   strip->setContentOffsetWithIndex(4);

#include <memory>
#include <vector>

#include "app/photos/TQPhotosCollectionModel.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/view.h"

class TQPhotosCollectionView;

class TQPhotosCollectionDelegate {
 public:
  virtual ~TQPhotosCollectionDelegate() = default;
  // collectionView:didSelectItemAtIndex:
  virtual void collectionView(TQPhotosCollectionView& view, unsigned index) = 0;
};

class TQPhotosCollectionView : public ui::View,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegate {
  QV_CLASS(TQPhotosCollectionView, ui::View)

 public:
  static constexpr unsigned kStyleStrip = 2;
  static constexpr double kSpacing = 12;
  static constexpr double kScrollDuration = 0.5;
  static constexpr const char* kCellIdentifier = "TQPhotosCollectionViewCell";

  static std::shared_ptr<TQPhotosCollectionView> create(const ui::Rect& frame, unsigned style);
  void initWithFrame(const ui::Rect& frame) override;

  unsigned style() const { return style_; }
  // Entries that are no sample show an empty cell.
  const std::vector<std::shared_ptr<base::Object>>& arrData() const { return arrData_; }
  // A list that is not empty replaces the items (the collection is made for the first); every
  // call reloads.
  void setArrItem(const std::vector<std::shared_ptr<base::Object>>& items);
  void setArrItem(const std::vector<TQPhotosCollectionModel::Ptr>& items);
  void reloadData();
  // Puts item `index` first, over 0.5 s; when fewer than three items remain from it, jumps to
  // show the last three.
  void setContentOffsetWithIndex(unsigned index);

  double itemWidth() const { return itemWidth_; }
  const std::shared_ptr<ui::CollectionView>& vCollection() const { return vCollection_; }
  std::shared_ptr<TQPhotosCollectionDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQPhotosCollectionDelegate> delegate);

  // Data source and delegate of the collection.
  int collectionViewNumberOfItemsInSection(ui::CollectionView&, int section) override;
  std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(
      ui::CollectionView& collection, ui::IndexPath indexPath) override;
  void collectionViewDidSelectItemAtIndexPath(ui::CollectionView&,
                                              ui::IndexPath indexPath) override;

 private:
  void makeCollection();

  unsigned style_ = 0;
  std::vector<std::shared_ptr<base::Object>> arrData_;
  double itemWidth_ = 0;
  std::shared_ptr<ui::CollectionView> vCollection_;
  std::weak_ptr<TQPhotosCollectionDelegate> delegate_;
};
