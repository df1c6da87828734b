#pragma once
// The pill over a market car list that tells which page of results is on screen ("2/5"). It fits
// its width to the text; its left edge sits at (parent width − text width) / 2, so its centre lies
// 7 points right of the parent's centre.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view.h"

namespace ui {
class Label;
}

class TQPageBannerView : public ui::View {
  QV_CLASS(TQPageBannerView, ui::View)

 public:
  static constexpr double kPadding = 14;

  static std::shared_ptr<TQPageBannerView> create(const ui::Rect& frame) {
    return ui::makeView<TQPageBannerView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  const std::optional<std::string>& title() const { return title_; }
  // The same text again changes nothing.
  void setTitle(std::optional<std::string> title);
  const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }

 private:
  std::optional<std::string> title_;
  std::shared_ptr<ui::Label> labTitle_;
};
