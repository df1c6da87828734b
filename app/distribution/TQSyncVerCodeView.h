#pragma once
// The code panel of the code screen: the field for the code, "再次发布", and in picture style the
// picture of the code with "换一换" beside it.

#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class TextField;
}  // namespace ui
class TQSyncVerCodeView;

class TQSyncVerCodeViewDelegate {
 public:
  virtual ~TQSyncVerCodeViewDelegate() = default;
  virtual void syncVerCodeView(TQSyncVerCodeView& view, const std::string& code) = 0;
  virtual void syncVerCodeViewDidChange(TQSyncVerCodeView& view) = 0;
};

class TQSyncVerCodeView : public ui::View {
  QV_CLASS(TQSyncVerCodeView, ui::View)

 public:
  enum Style : unsigned { kPictureCode = 0, kTextMessageCode = 1 };

  static std::shared_ptr<TQSyncVerCodeView> create(const ui::Rect& frame, unsigned style);
  void initWithFrame(const ui::Rect& frame) override;

  // Loads the code's picture; an address with a query loses its braces ("code.aspx?t={r}").
  void reloadImageCodeWithURL(const std::string& address);

  unsigned style() const { return style_; }
  void setDelegate(const std::shared_ptr<TQSyncVerCodeViewDelegate>& delegate) {
    delegate_ = delegate;
  }
  const std::shared_ptr<ui::TextField>& tfInputCode() const { return tfInputCode_; }
  const std::shared_ptr<ui::ImageView>& ivCode() const { return ivCode_; }
  const std::shared_ptr<ui::Button>& btnChange() const { return btnChange_; }
  const std::shared_ptr<ui::ActivityIndicatorView>& vActive() const { return vActive_; }

 private:
  void createSubViews();
  void onClickRepublish();
  void onClickChange();
  void imageLoaded(const std::shared_ptr<ui::Image>& image, bool clearOnFailure);

  std::shared_ptr<ui::ImageView> ivCode_;
  std::shared_ptr<ui::Button> btnChange_;
  std::shared_ptr<ui::Button> btnRepublish_;
  std::shared_ptr<ui::TextField> tfInputCode_;
  std::shared_ptr<ui::ActivityIndicatorView> vActive_;
  unsigned style_ = kPictureCode;
  std::weak_ptr<TQSyncVerCodeViewDelegate> delegate_;
};
