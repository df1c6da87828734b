#pragma once
// The tag editor: a caption of at most 20 characters (pasted text is cut to what fits, at a
// character, and put at the end) with a counter, and the six bubble styles to choose from. "完成"
// with a caption tells the delegate; either way out closes the editor.
//
//   auto editor = TQEditTitleView::create(navigator->vMain()->bounds());
//   editor->setLocation(tap);
//   editor->setDelegate(self());
//   navigator->openView(editor, 1, 0);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"
#include "platform/ui/text_view.h"

namespace ui {
class Button;
class Control;
class Label;
class PlaceholderTextView;
class ScrollView;
}  // namespace ui
class TQEditTitleView;
class TQTopBar;

class TQEditTitleViewDelegate {
 public:
  virtual ~TQEditTitleViewDelegate() = default;
  virtual void editTitleViewDone(TQEditTitleView& /*editor*/) {}
};

class TQEditTitleView : public TQView, public ui::TextViewDelegate {
  QV_CLASS(TQEditTitleView, TQView)

 public:
  static constexpr std::size_t kMaxLength = 20;
  static constexpr int kStyles = 6;

  static std::shared_ptr<TQEditTitleView> create(const ui::Rect& frame);
  ~TQEditTitleView() override;
  void viewDidShow(bool animated) override;
  void viewWillHide(bool animated) override;

  void setDelegate(std::weak_ptr<TQEditTitleViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::shared_ptr<ui::PlaceholderTextView>& tvText() const { return tvText_; }
  std::string text() const;
  ui::Point location() const { return location_; }
  void setLocation(const ui::Point& location) { location_ = location; }
  unsigned long typeEdit() const { return typeEdit_; }
  void setTypeEdit(unsigned long typeEdit) { typeEdit_ = typeEdit; }
  long type() const { return type_; }
  // Selects the style's button as well.
  void setType(long type);
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::Label>& counter() const { return counter_; }
  const std::shared_ptr<ui::ScrollView>& styleList() const { return styleList_; }
  const std::vector<std::shared_ptr<ui::Button>>& styleButtons() const { return styleButtons_; }

  void onClickBack();
  void onClickFinish();
  void onSelectType(ui::Control& sender);

  // ui::TextViewDelegate
  std::optional<bool> textViewShouldChangeTextInRange(ui::TextView& view, ui::Range range,
                                                      const std::string& replacement) override;
  void textViewDidChange(ui::TextView& view) override;

 private:
  void initView();
  void buildStyleList(double top, double margin);
  void refreshCounter();
  void keyboardMoved(double keyboardHeight);

  std::weak_ptr<TQEditTitleViewDelegate> delegate_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::PlaceholderTextView> tvText_;
  std::shared_ptr<ui::Label> counter_;
  std::shared_ptr<ui::ScrollView> styleList_;
  std::vector<std::shared_ptr<ui::Button>> styleButtons_;
  ui::Point location_;
  unsigned long typeEdit_ = 0;
  long type_ = 1;
};
