#pragma once
// The market's car-source list, its filter and area built from route parameters. Here: the
// screen as others open it, keeping what it was opened with.

#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQView.h"
#include "platform/base/value.h"

class TQCarSourceView : public TQView {
  QV_CLASS(TQCarSourceView, TQView)

 public:
  // `paras`: the route's parameters (texts by name).
  static std::shared_ptr<TQCarSourceView> create(const ui::Rect& frame, base::Json paras) {
    auto screen = ui::makeView<TQCarSourceView>(frame);
    screen->paras_ = std::move(paras);
    return screen;
  }

  const base::Json& paras() const { return paras_; }
  // The text the list reports as where it was opened from.
  const std::string& fromType() const { return fromType_; }
  void setFromType(std::string fromType) { fromType_ = std::move(fromType); }
  // Put before the title.
  const std::optional<std::string>& preTitle() const { return preTitle_; }
  void setPreTitle(std::optional<std::string> preTitle) { preTitle_ = std::move(preTitle); }

 private:
  base::Json paras_ = base::Json::object();
  std::string fromType_;
  std::optional<std::string> preTitle_;
};
