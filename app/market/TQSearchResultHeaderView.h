#pragma once
// A thin header line for a keyword result list: a search icon, a title and the total count at the
// right, 20 points high whatever frame it is given.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class TQSearchResultHeaderView : public ui::View {
  QV_CLASS(TQSearchResultHeaderView, ui::View)

 public:
  static constexpr double kHeight = 20;

  static std::shared_ptr<TQSearchResultHeaderView> create(const ui::Rect& frame);
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
  const std::string& titleStr() const { return titleStr_; }
  void setTitleStr(const std::string& title);
  int64_t resultCount() const { return resultCount_; }
  void setResultCount(int64_t count);

 private:
  std::shared_ptr<ui::ImageView> iconView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> countLabel_;
  std::string titleStr_;
  int64_t resultCount_ = 0;
};
