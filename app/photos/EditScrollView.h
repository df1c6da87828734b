#pragma once
// The smear editor's pager of photo pages; it only carries whether the editor draws.

#include <memory>

#include "platform/ui/scroll_view.h"

class EditScrollView : public ui::ScrollView {
  QV_CLASS(EditScrollView, ui::ScrollView)

 public:
  static std::shared_ptr<EditScrollView> create(const ui::Rect& frame = {}) {
    return ui::makeView<EditScrollView>(frame);
  }
  bool isDrawing() const { return isDrawing_; }
  void setIsDrawing(bool drawing) { isDrawing_ = drawing; }

 private:
  bool isDrawing_ = false;
};
