#pragma once
// The sticker editor: the publish step's photos at 4:3 in a pager above a strip of thumbnails. A
// tap on a photo lays its one sticker there (a plate-shaped cover that can be moved, turned,
// scaled and closed). "完成" flattens each page that carries a sticker or a tag as shown, stores it
// as the photo's new local file (the server's copy no longer matches, so its address goes) and
// hands the edited models back in page order; "返回" hands nothing back.
//
//   auto editor = TQEditPhotosView::create(navigator->vMain()->bounds(), photos, shown);
//   editor->setDelegate(self());
//   navigator->openView(editor, 4, 0);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/photos/TQPhotoEditingView.h"
#include "app/photos/TQPhotoPreviewView.h"
#include "app/uikit/TQView.h"
#include "platform/ui/scroll_view.h"

class TQBottomBar;
class TQEditPhotosView;
class TQTopBar;

using TQImageModels = std::vector<std::shared_ptr<TQImageModel>>;

class TQEditPhotosViewDelegate {
 public:
  virtual ~TQEditPhotosViewDelegate() = default;
  // All the models handed in, and those whose photo was replaced, in page order.
  virtual void editPhotosViewDone(TQEditPhotosView& /*editor*/, const TQImageModels& /*all*/,
                                  const TQImageModels& /*edited*/) {}
  virtual void editPhotosViewCancel(TQEditPhotosView& /*editor*/, const TQImageModels& /*all*/) {}
};

class TQEditPhotosView : public TQView,
                         public TQPhotoPreviewViewDelegate,
                         public TQPhotoEditingViewDelegate,
                         public ui::ScrollViewDelegate {
  QV_CLASS(TQEditPhotosView, TQView)

 public:
  static constexpr const char* kTipText = "点击图片添加贴纸；遮挡隐私，如车牌等。";

  static std::shared_ptr<TQEditPhotosView> create(const ui::Rect& frame, TQImageModels images,
                                                  std::size_t selectIndex = 0);
  void viewDidShow(bool animated) override;
  void viewWillHide(bool animated) override;
  std::shared_ptr<ui::View> hitTest(const ui::Point& point, const ui::Event* event) override;

  void setDelegate(std::weak_ptr<TQEditPhotosViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const TQImageModels& arrImgs() const { return arrImgs_; }
  const std::vector<std::shared_ptr<TQPhotoEditingView>>& pages() const { return pages_; }
  const std::vector<std::shared_ptr<TQPhotoPreviewView>>& previews() const { return previews_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<TQBottomBar>& tbButtom() const { return tbButtom_; }
  const std::shared_ptr<ui::View>& vTipPic() const { return vTipPic_; }
  const std::shared_ptr<ui::ScrollView>& svPhotosBig() const { return svPhotosBig_; }
  const std::shared_ptr<ui::ScrollView>& svPhotos() const { return svPhotos_; }
  long iSelect() const { return iSelect_; }

  void onClickBack();
  void onClickDone();
  // Stores the flattened photo as the model's new local file and answers its name; none, leaving
  // model and file as they were, when it cannot be written.
  static std::optional<std::string> saveImage(const std::shared_ptr<ui::Image>& image,
                                              TQImageModel& model);

  // TQPhotoPreviewViewDelegate, TQPhotoEditingViewDelegate, ui::ScrollViewDelegate
  void photoPreviewViewSelected(TQPhotoPreviewView& preview) override;
  std::optional<unsigned long> photoEditingViewType(TQPhotoEditingView& page) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 private:
  void initView();
  void createPicTipView();
  void createPhotosBigScrollView();
  void createPhotoScrollView();
  void loadPhotos();
  void changeTitleNumber();
  void setTopBarSelected();
  void selectPreview(long index);

  std::weak_ptr<TQEditPhotosViewDelegate> delegate_;
  TQImageModels arrImgs_;
  std::vector<std::shared_ptr<TQPhotoEditingView>> pages_;
  std::vector<std::shared_ptr<TQPhotoEditingView>> arrSelected_;
  std::vector<std::shared_ptr<TQPhotoPreviewView>> previews_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<TQBottomBar> tbButtom_;
  std::shared_ptr<ui::View> vTipPic_;
  std::shared_ptr<ui::ScrollView> svPhotosBig_;
  std::shared_ptr<ui::ScrollView> svPhotos_;
  long iSelect_ = 0;
};
