/*
 * Computes the frames of a collection view's items, headers and footers, and answers questions
 * about them. prepare asks the data source for counts and the delegate for sizes and spacings,
 * then walks the sections with one running position across the lines. Its results land in
 * sections_ and contentSize_, which the query methods only read. Changing a layout property or the
 * data therefore has no effect on the answers until prepare runs again.
 */
#include "platform/ui/collection_view_flow_layout.h"

#include <algorithm>

#include "platform/ui/collection_view.h"

namespace ui {
namespace {

// The layout works in line coordinates: "along" runs with the items of a line, "across" with the
// lines. Vertical scrolling lays lines out as rows (along = x); horizontal, as columns.
struct Axes {
  bool vertical;
  double along(const Size& s) const { return vertical ? s.width : s.height; }
  double across(const Size& s) const { return vertical ? s.height : s.width; }
  // Takes line coordinates and swaps them for columns: rect(0, 100, 320, 44) gives Rect(0, 100,
  // 320, 44) for vertical scrolling and Rect(100, 0, 44, 320) for horizontal.
  Rect rect(double along, double across, double alongLength, double acrossLength) const {
    return vertical ? Rect(along, across, alongLength, acrossLength)
                    : Rect(across, along, acrossLength, alongLength);
  }
  // leading and trailing are the insets at the ends of a line; before and after are those ahead of
  // the first line and behind the last.
  double leading(const EdgeInsets& e) const { return vertical ? e.left : e.top; }
  double trailing(const EdgeInsets& e) const { return vertical ? e.right : e.bottom; }
  double before(const EdgeInsets& e) const { return vertical ? e.top : e.left; }
  double after(const EdgeInsets& e) const { return vertical ? e.bottom : e.right; }
};

}  // namespace

QV_REGISTER_CLASS(CollectionViewFlowLayout)

int CollectionViewFlowLayout::numberOfItems(int section) const {
  if (section < 0 || section >= int(sections_.size())) return 0;
  return int(sections_[size_t(section)].items.size());
}

void CollectionViewFlowLayout::prepare(CollectionView& view) {
  Axes axes{direction_ == CollectionViewScrollDirection::Vertical};
  auto source = view.dataSource();
  auto d = view.delegate();
  double span = axes.along(view.bounds().size);
  // Without a data source there are no sections, so the loop below can use source unchecked.
  int sectionCount =
      source ? std::max(0, source->numberOfSectionsInCollectionView(view).value_or(1)) : 0;
  std::vector<Section> sections(static_cast<size_t>(sectionCount));
  double position = 0;  // across
  for (int s = 0; s < sectionCount; ++s) {
    Section& section = sections[size_t(s)];
    EdgeInsets inset = d ? d->collectionViewInsetForSectionAtIndex(view, s).value_or(sectionInset_)
                         : sectionInset_;
    double lineSpacing =
        d ? d->collectionViewMinimumLineSpacingForSectionAtIndex(view, s).value_or(lineSpacing_)
          : lineSpacing_;
    double itemSpacing =
        d ? d->collectionViewMinimumInteritemSpacingForSectionAtIndex(view, s).value_or(
                interitemSpacing_)
          : interitemSpacing_;
    Size header =
        d ? d->collectionViewReferenceSizeForHeaderInSection(view, s).value_or(headerSize_)
          : headerSize_;
    Size footer =
        d ? d->collectionViewReferenceSizeForFooterInSection(view, s).value_or(footerSize_)
          : footerSize_;
    double start = position;
    // A null rectangle marks a missing header, and the clamp below keeps a negative size from
    // pulling position back.
    section.header =
        axes.across(header) > 0 ? axes.rect(0, position, span, axes.across(header)) : Rect::null();
    position += std::max(0.0, axes.across(header));
    position += axes.before(inset);

    int count = std::max(0, source->collectionViewNumberOfItemsInSection(view, s));
    // Sizes are gathered first because filling a line looks ahead at the next item; this way the
    // delegate is asked once per item.
    std::vector<Size> sizes;
    sizes.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
      sizes.push_back(d ? d->collectionViewSizeForItemAtIndexPath(view, {s, i}).value_or(itemSize_)
                        : itemSize_);
    }
    double available = std::max(0.0, span - axes.leading(inset) - axes.trailing(inset));
    // Starts at the minimum in each section and then holds the gap of the latest full line with
    // several items, for the last line to copy.
    double lastGap = itemSpacing;
    section.items.resize(sizes.size());
    for (size_t first = 0; first < sizes.size();) {
      // Fill the line greedily; a line always takes at least one item.
      size_t end = first + 1;
      // With 300 available, items 80 long and spacing 10, used grows 80, 170, 260; a fourth item
      // would need 350, so the line takes three.
      double used = axes.along(sizes[first]);
      while (end < sizes.size() && used + itemSpacing + axes.along(sizes[end]) <= available) {
        used += itemSpacing + axes.along(sizes[end]);
        ++end;
      }
      size_t n = end - first;
      bool lastLine = end == sizes.size();
      double gap = itemSpacing;
      if (n > 1) {
        double content = used - itemSpacing * double(n - 1);
        // In that example a full line gets gaps of (300 - 240) / 2 = 30, and a shorter last line
        // repeats the 30 so its items stay in column.
        gap = lastLine ? std::max(itemSpacing, lastGap) : (available - content) / double(n - 1);
        // Longer items may not fit with the copied gap: two of 140 with 30 between need 310 of
        // 300. The minimum spacing does fit, as the greedy fill tested it.
        if (lastLine && content + gap * double(n - 1) > available) gap = itemSpacing;
        if (!lastLine) lastGap = gap;
      }
      double lineDepth = 0;
      for (size_t i = first; i < end; ++i) lineDepth = std::max(lineDepth, axes.across(sizes[i]));
      double along = axes.leading(inset);
      for (size_t i = first; i < end; ++i) {
        double depth = axes.across(sizes[i]);
        section.items[i] =
            axes.rect(along, position + (lineDepth - depth) / 2, axes.along(sizes[i]), depth);
        along += axes.along(sizes[i]) + gap;
      }
      position += lineDepth;
      if (!lastLine) position += lineSpacing;
      first = end;
    }
    position += axes.after(inset);
    section.footer =
        axes.across(footer) > 0 ? axes.rect(0, position, span, axes.across(footer)) : Rect::null();
    position += std::max(0.0, axes.across(footer));
    // Covers the section from header to footer, insets included, so indexPathsForItemsInRect can
    // skip it with one test.
    section.extent = axes.rect(0, start, span, position - start);
  }
  // Stored only at the end, so a delegate that queries the layout while prepare runs still sees
  // the previous result.
  sections_ = std::move(sections);
  contentSize_ = axes.vertical ? Size{span, position} : Size{position, span};
}

Rect CollectionViewFlowLayout::frameForItem(IndexPath path) const {
  if (path.section < 0 || path.section >= int(sections_.size())) return Rect::null();
  const auto& items = sections_[size_t(path.section)].items;
  if (path.row < 0 || path.row >= int(items.size())) return Rect::null();
  return items[size_t(path.row)];
}

Rect CollectionViewFlowLayout::frameForSupplementaryElement(const std::string& kind,
                                                            int section) const {
  if (section < 0 || section >= int(sections_.size())) return Rect::null();
  const Section& s = sections_[size_t(section)];
  if (kind == kCollectionElementKindSectionHeader) return s.header;
  if (kind == kCollectionElementKindSectionFooter) return s.footer;
  return Rect::null();
}

// Paths come out in ascending order, by section and then by item.
std::vector<IndexPath> CollectionViewFlowLayout::indexPathsForItemsInRect(const Rect& rect) const {
  std::vector<IndexPath> paths;
  for (int s = 0; s < int(sections_.size()); ++s) {
    const Section& section = sections_[size_t(s)];
    if (!section.extent.intersects(rect)) continue;
    for (int i = 0; i < int(section.items.size()); ++i) {
      if (section.items[size_t(i)].intersects(rect)) paths.push_back({s, i});
    }
  }
  return paths;
}

std::vector<int> CollectionViewFlowLayout::sectionsWithSupplementaryElementInRect(
    const std::string& kind, const Rect& rect) const {
  std::vector<int> found;
  for (int s = 0; s < int(sections_.size()); ++s) {
    Rect frame = frameForSupplementaryElement(kind, s);
    if (!frame.isNull() && frame.intersects(rect)) found.push_back(s);
  }
  return found;
}

}  // namespace ui
