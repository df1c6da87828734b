#pragma once
// The photo examples: the fifteen samples as a grid of three columns under a top bar and two
// hint lines; a tap on a sample goes to the delegate, which takes the screen away ("跳过" does
// the same without a choice).

#include <memory>

#include "app/photos/TQPhotosCollectionView.h"
#include "platform/ui/view.h"

class TQPictureExamples;
class TQTopBar;
namespace ui {
class Control;
}

class TQPictureExamplesDelegate {
 public:
  virtual ~TQPictureExamplesDelegate() = default;
  // pictureExamplesView:collectionView:didSelectItemAtIndex:, asked only when answered.
  virtual bool respondsToPictureExamplesView() const { return false; }
  virtual void pictureExamplesView(TQPictureExamples& /*view*/, TQPhotosCollectionView& /*grid*/,
                                   unsigned /*index*/) {}
};

class TQPictureExamples : public ui::View, public TQPhotosCollectionDelegate {
  QV_CLASS(TQPictureExamples, ui::View)

 public:
  static std::shared_ptr<TQPictureExamples> create(const ui::Rect& frame) {
    return ui::makeView<TQPictureExamples>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<TQTopBar>& barTop() const { return barTop_; }
  const std::shared_ptr<TQPhotosCollectionView>& grid() const { return grid_; }
  std::shared_ptr<TQPictureExamplesDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQPictureExamplesDelegate> delegate);

  void onClickCancel(ui::Control& sender);
  void collectionView(TQPhotosCollectionView& view, unsigned index) override;

 private:
  std::shared_ptr<TQTopBar> barTop_;
  std::shared_ptr<TQPhotosCollectionView> grid_;
  std::weak_ptr<TQPictureExamplesDelegate> delegate_;
};
