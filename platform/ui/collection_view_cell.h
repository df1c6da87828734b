#pragma once
// The views a collection view shows: reusable views (section headers and footers) and cells, with
// a content view, background and selected-background views, and the selected and highlighted
// states the collection view sets.

#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace ui {

class CollectionView;

class CollectionReusableView : public View {
  QV_CLASS(CollectionReusableView, View)

 public:
  static std::shared_ptr<CollectionReusableView> create(const Rect& frame = {}) {
    return makeView<CollectionReusableView>(frame);
  }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // Called when the collection view hands the view out again.
  virtual void prepareForReuse() {}

 private:
  friend class CollectionView;
  std::string reuseIdentifier_;
};

class CollectionViewCell : public CollectionReusableView {
  QV_CLASS(CollectionViewCell, CollectionReusableView)

 public:
  static std::shared_ptr<CollectionViewCell> create(const Rect& frame = {}) {
    return makeView<CollectionViewCell>(frame);
  }
  void initWithFrame(const Rect& frame) override;

  const std::shared_ptr<View>& contentView() const { return contentView_; }
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);
  // Shown while selected or highlighted, when set.
  std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<View> view);

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  void prepareForReuse() override;

  // The collection view the cell shows in; nullptr outside one.
  std::shared_ptr<CollectionView> collectionView() const;

 protected:
  void layoutSubviews() override;
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;

 private:
  void updateSelectedBackground();
  std::shared_ptr<View> contentView_;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace ui
