#pragma once
// The market's car-source list, its filter and area built from route parameters. For now a page
// with its title and a way back, keeping what it was opened with.

#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQTabPageView.h"
#include "platform/base/value.h"
#include "platform/ui/screen.h"

class TQCarSourceView : public TQTabPageView {
  QV_CLASS(TQCarSourceView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "车源";

  // `paras`: the route's parameters (texts by name).
  static std::shared_ptr<TQCarSourceView> create(
      const ui::Rect& frame = ui::Screen::main().bounds(),
      base::Json paras = base::Json::object()) {
    auto screen = TQTabPageView::create<TQCarSourceView>(frame, true);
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

 protected:
  const char* title() const override { return kTitle; }

 private:
  base::Json paras_ = base::Json::object();
  std::string fromType_;
  std::optional<std::string> preTitle_;
};
