#pragma once
// One zoomable page of the smear editor. While drawing, touches on the page's canvas go to the
// canvas and nothing else inside the page hears any.

#include <memory>

#include "platform/ui/scroll_view.h"

class SHLDrawScrollView : public ui::ScrollView {
  QV_CLASS(SHLDrawScrollView, ui::ScrollView)

 public:
  static std::shared_ptr<SHLDrawScrollView> create(const ui::Rect& frame = {}) {
    return ui::makeView<SHLDrawScrollView>(frame);
  }
  bool isDrawing() const { return isDrawing_; }
  void setIsDrawing(bool drawing) { isDrawing_ = drawing; }

 protected:
  bool touchesShouldBegin(const ui::TouchSet& touches, const ui::Event& event,
                          ui::View& contentView) override;

 private:
  bool isDrawing_ = false;
};
