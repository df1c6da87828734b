#pragma once
// The buying tab's content screen.

#include <memory>

#include "app/uikit/TQView.h"

class TQCollectionHomeView : public TQView {
  QV_CLASS(TQCollectionHomeView, TQView)

 public:
  static std::shared_ptr<TQCollectionHomeView> create(const ui::Rect& frame) {
    return ui::makeView<TQCollectionHomeView>(frame);
  }
};
