#pragma once
// The footer a list shows while its next page loads: "正在加载更多…" centred over the width, a
// grey spinner turning to its left.
//
//   vLoadMore_ = uikit::makeLoadMoreFooter(width);
//   ...
//   table->setTableFooterView(vLoadMore_);  // when the last row shows and more pages remain

#include <memory>
#include <optional>

#include "platform/ui/color.h"

namespace ui {
class View;
}

namespace uikit {

inline constexpr double kLoadMoreHeight = 40;

struct LoadMoreLook {
  ui::Color textColor = ui::Color::fromRGB(141, 142, 144);
  // The gap between the spinner and the text's left edge; unset, the spinner's centre stands 60
  // points from the footer's left edge, wherever the text starts.
  std::optional<double> spinnerGap;
};

std::shared_ptr<ui::View> makeLoadMoreFooter(double width, const LoadMoreLook& look = {});

}  // namespace uikit
