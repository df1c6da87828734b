#pragma once
// One advert over the whole screen: the launch image while the advert image loads, and a
// "查看详情" button that opens the advert's page when the advert has one.

#include <memory>

#include "app/uikit/TQView.h"
#include "platform/base/value.h"

namespace ui {
class Control;
class Image;
class ImageView;
}  // namespace ui

class TQAdView : public TQView {
  QV_CLASS(TQAdView, TQView)

 public:
  static constexpr const char* kDetailTitle = "查看详情";

  static std::shared_ptr<TQAdView> create(const ui::Rect& frame) {
    return ui::makeView<TQAdView>(frame);
  }

  // Builds the advert of "imageurl" (an address beginning with "http", in that case) and
  // "linkurl"; false when there is nothing to show.
  bool loadAdContent(const base::Json& content);
  void onClick(ui::Control& sender);

  const base::Json& adInfo() const { return adInfo_; }
  bool isEnterDetail() const { return isEnterDetail_; }

 private:
  void showAdvert(const std::shared_ptr<ui::Image>& image, ui::ImageView& view);

  base::Json adInfo_;
  bool isEnterDetail_ = false;
};
