#pragma once
// The empty-state page of one of fifteen fixed styles: a picture, a title, an optional second line,
// an optional outlined action button and, in style 5, an arrow towards the top bar's add button.
// The style is fixed at creation; writing it later leaves the page as it is. On a large screen
// (application frame at least 414 wide) every size is 1.2 times larger.
//
//   auto empty = TQNoneDataView::create(listFrame, 11);   // "暂无搜索结果"

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/view.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class TQNoneDataView : public ui::View {
  QV_CLASS(TQNoneDataView, ui::View)

 public:
  using CallBack = std::function<void(ui::Button& button)>;

  static std::shared_ptr<TQNoneDataView> create(const ui::Rect& frame, uint64_t style);

  uint64_t style() const { return style_; }
  void setStyle(uint64_t style) { style_ = style; }
  const CallBack& callBackBlock() const { return callBackBlock_; }
  void setCallBackBlock(CallBack block) { callBackBlock_ = std::move(block); }
  void onClickCallBackBlock(CallBack block) { setCallBackBlock(std::move(block)); }

  // Each part is built once; later calls answer the stored one.
  std::shared_ptr<ui::View> createNoneView();
  std::shared_ptr<ui::ImageView> createPromptImageView();
  std::shared_ptr<ui::Label> createTitleLabel();
  std::shared_ptr<ui::Label> createContentLabel();
  std::shared_ptr<ui::Button> createShowButton();
  std::shared_ptr<ui::ImageView> createAddAttentionImageView();

  // Fills picture, texts and visibilities for the style, then places the button.
  void updateNoneDataViewUI();
  void updateUI();

  const std::shared_ptr<ui::View>& vNone() const { return vNone_; }
  const std::shared_ptr<ui::ImageView>& ivPrompt() const { return ivPrompt_; }
  const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
  const std::shared_ptr<ui::Label>& labContent() const { return labContent_; }
  const std::shared_ptr<ui::Button>& btnShow() const { return btnShow_; }
  const std::shared_ptr<ui::ImageView>& ivAttention() const { return ivAttention_; }

 private:
  void onClickBtn(ui::Button& button);
  // A centred line of text under the picture, as wide as the content.
  std::shared_ptr<ui::Label> makeLine(double y, double height, const ui::Color& colour,
                                      const ui::Font& font) const;
  // 1.2 on a large screen, else 1.
  static double sizeFactor();

  uint64_t style_ = 0;
  CallBack callBackBlock_;
  std::shared_ptr<ui::View> vNone_;
  std::shared_ptr<ui::ImageView> ivPrompt_;
  std::shared_ptr<ui::Label> labTitle_;
  std::shared_ptr<ui::Label> labContent_;
  std::shared_ptr<ui::Button> btnShow_;
  std::shared_ptr<ui::ImageView> ivAttention_;
};
