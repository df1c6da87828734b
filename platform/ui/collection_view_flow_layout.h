#pragma once
// The flow layout of a collection view: items in lines (rows when scrolling vertically, columns
// when scrolling horizontally), section by section, each section with an optional header and
// footer, its insets, and the spacing between lines and between items. Lines are filled greedily;
// the space a full line has left over is shared between its items' gaps, while the last line of a
// section keeps the gaps of the lines above it (or the minimum) and starts at the leading inset. A
// line of one item starts at the leading inset. Items are centred across their line.
//
// Sizes, insets and spacings come from the collection view's delegate where it answers, else from
// the layout's own values.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/object.h"
#include "platform/ui/geometry.h"
#include "platform/ui/index_path.h"

namespace ui {

class CollectionView;

enum class CollectionViewScrollDirection { Vertical, Horizontal };

inline constexpr const char* kCollectionElementKindSectionHeader =
    "UICollectionElementKindSectionHeader";
inline constexpr const char* kCollectionElementKindSectionFooter =
    "UICollectionElementKindSectionFooter";

class CollectionViewFlowLayout : public base::Object {
  QV_CLASS(CollectionViewFlowLayout, base::Object)

 public:
  static std::shared_ptr<CollectionViewFlowLayout> create() {
    return std::make_shared<CollectionViewFlowLayout>();
  }

  Size itemSize() const { return itemSize_; }
  void setItemSize(const Size& size) { itemSize_ = size; }
  double minimumLineSpacing() const { return lineSpacing_; }
  void setMinimumLineSpacing(double spacing) { lineSpacing_ = spacing; }
  double minimumInteritemSpacing() const { return interitemSpacing_; }
  void setMinimumInteritemSpacing(double spacing) { interitemSpacing_ = spacing; }
  EdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(const EdgeInsets& insets) { sectionInset_ = insets; }
  // A header or footer shows when its size along the scrolling direction is not zero; it spans
  // the other way.
  Size headerReferenceSize() const { return headerSize_; }
  void setHeaderReferenceSize(const Size& size) { headerSize_ = size; }
  Size footerReferenceSize() const { return footerSize_; }
  void setFooterReferenceSize(const Size& size) { footerSize_ = size; }
  CollectionViewScrollDirection scrollDirection() const { return direction_; }
  void setScrollDirection(CollectionViewScrollDirection direction) { direction_ = direction; }

  // ---- Computed by prepare ----
  // Lays every section out for the collection view's bounds and data.
  void prepare(CollectionView& collectionView);
  Size contentSize() const { return contentSize_; }
  int numberOfSections() const { return int(sections_.size()); }
  int numberOfItems(int section) const;
  // The null rectangle for an item or element that does not exist.
  Rect frameForItem(IndexPath indexPath) const;
  Rect frameForSupplementaryElement(const std::string& kind, int section) const;
  std::vector<IndexPath> indexPathsForItemsInRect(const Rect& rect) const;
  // Sections whose header or footer (of `kind`) meets the rectangle.
  std::vector<int> sectionsWithSupplementaryElementInRect(const std::string& kind,
                                                          const Rect& rect) const;

 private:
  struct Section {
    Rect header;
    Rect footer;
    Rect extent;
    std::vector<Rect> items;
  };
  Size itemSize_{50, 50};
  double lineSpacing_ = 10;
  double interitemSpacing_ = 10;
  EdgeInsets sectionInset_;
  Size headerSize_;
  Size footerSize_;
  CollectionViewScrollDirection direction_ = CollectionViewScrollDirection::Vertical;
  std::vector<Section> sections_;
  Size contentSize_;
};

}  // namespace ui
