#pragma once
// The smear editor: car photos full screen in a pager, one zoomable page each, on which the dealer
// paints dark strokes over what must not show. "完成" merges the strokes into their photo at the
// photo's size and the screen's scale, puts the merged photo in the photo list at once and in the
// album "Marlento" as well as the album allows; the list goes back to the delegate when the
// editor closes. Multi-photo mode browses first and draws after "涂抹"; single-photo mode draws
// from the start and closes after its one merge.
//
//   auto editor = TQCarPhotoEditView::create(navigator->vMain()->bounds(), photos);
//   editor->setDelegate(self());
//   navigator->openView(editor, 1, 0);

#include <memory>
#include <vector>

#include "app/photos/SHLDrawCanvas.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TopBarHeight.h"
#include "platform/base/error.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/scroll_view.h"

namespace ui {
class Button;
class GestureRecognizer;
class Image;
}  // namespace ui
class EditScrollView;
class SHLDrawScrollView;
class SHLDrawView;
class TQCarPhotoEditView;
class TQImageModelOld;
class TQTopBar;

using TQPhotoArray = std::vector<std::shared_ptr<TQImageModelOld>>;

class TQCarPhotoEditViewDelegate {
 public:
  virtual ~TQCarPhotoEditViewDelegate() = default;
  // The editor closes after at least one merge, with the edited list.
  virtual void TQCarPhotoEditViewDidFinishEditingPhotos(TQCarPhotoEditView& /*editor*/,
                                                        const TQPhotoArray& /*photos*/) {}
  // The editor closes without a merge, with the list as handed in.
  virtual void TQCarPhotoEditViewCancelledWithOrignalArray(TQCarPhotoEditView& /*editor*/,
                                                           const TQPhotoArray& /*photos*/) {}
};

class TQCarPhotoEditView : public TQView,
                           public ui::ScrollViewDelegate,
                           public SHLDrawCanvasDelegate,
                           public ui::AlertViewDelegate {
  QV_CLASS(TQCarPhotoEditView, TQView)

 public:
  static constexpr const char* kAlbumName = "Marlento";
  static constexpr double kTopBarHeight = uikit::kTopBarHeight;
  static constexpr double kBottomBarHeight = 44;

  // Single-photo mode when `viewStyle` is true.
  static std::shared_ptr<TQCarPhotoEditView> create(const ui::Rect& frame, TQPhotoArray photos,
                                                    bool viewStyle = false);
  void viewWillShow(bool animated) override;

  void setDelegate(std::weak_ptr<TQCarPhotoEditViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const TQPhotoArray& photoArray() const { return photoArray_; }
  bool mViewStyle() const { return mViewStyle_; }
  const std::vector<std::shared_ptr<SHLDrawScrollView>>& arrCellViews() const {
    return arrCellViews_;
  }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::View>& vBottom() const { return vBottom_; }
  const std::shared_ptr<ui::Button>& btnDraw() const { return btnDraw_; }
  const std::shared_ptr<ui::Button>& btnReset() const { return btnReset_; }
  const std::shared_ptr<ui::Button>& btnDone() const { return btnDone_; }
  const std::shared_ptr<EditScrollView>& vScroll() const { return vScroll_; }
  std::shared_ptr<SHLDrawCanvas> currentCanvas() const { return currentCanvas_.lock(); }
  long currentPage() const { return currentPage_; }
  bool currentImageDrawed() const { return currentImageDrawed_; }
  bool photoArrayChanged() const { return photoArrayChanged_; }
  bool barHidden() const { return barHidden_; }
  // The photo with its canvas on page `index` (0-based).
  std::shared_ptr<SHLDrawView> drawViewAt(std::size_t index) const;

  void onClickDrawBtn();
  void onClickResetBtn();
  void onClickDoneBtn();
  void onClickBackBtn();
  // The photo with the strokes stretched over it, at the photo's point size and the screen's
  // scale.
  static std::shared_ptr<ui::Image> mergedImage(const ui::Image& photo, const ui::Image* strokes);

  // ui::ScrollViewDelegate
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidZoom(ui::ScrollView& scrollView) override;
  std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
  // SHLDrawCanvasDelegate
  void imageDrawedOnCanvas(SHLDrawCanvas& canvas) override;
  // ui::AlertViewDelegate
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  void initView();
  std::shared_ptr<TQTopBar> creatTopBarView(const ui::Rect& frame);
  std::shared_ptr<ui::View> createBottomBar(const ui::Rect& frame);
  std::shared_ptr<ui::Button> makeBarButton(const char* title, double x,
                                            void (TQCarPhotoEditView::*action)());
  void setUpScrollViewContent();
  void setViewInDrawingMode(bool drawing);
  void mergeDrawToImage();
  void saveImageToDisk(const std::shared_ptr<ui::Image>& image, std::size_t page);
  void albumAnswered(const std::optional<base::Error>& error, std::size_t page);
  void onTapScrollView(ui::GestureRecognizer& recognizer);
  void slideBars();
  void leave();
  std::shared_ptr<SHLDrawScrollView> pageShown() const;
  ui::Rect centeredFrameForScrollView(const ui::ScrollView& scrollView, const ui::View& view) const;

  std::weak_ptr<TQCarPhotoEditViewDelegate> delegate_;
  TQPhotoArray photoArray_;
  std::vector<std::shared_ptr<SHLDrawScrollView>> arrCellViews_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::View> vBottom_;
  std::shared_ptr<ui::Button> btnDraw_;
  std::shared_ptr<ui::Button> btnReset_;
  std::shared_ptr<ui::Button> btnDone_;
  std::shared_ptr<EditScrollView> vScroll_;
  std::shared_ptr<ui::GestureRecognizer> doubleTap_;
  std::weak_ptr<SHLDrawCanvas> currentCanvas_;
  long currentPage_ = 1;
  bool mViewStyle_ = false;
  bool currentImageDrawed_ = false;
  bool photoArrayChanged_ = false;
  bool barHidden_ = false;
};
