#pragma once
// The similar-cars screen: cars of the same price, level and series as a given car. For now a page
// with its title and a way back, keeping what it was opened with.

#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

class TQRecommendCarList : public TQTabPageView {
  QV_CLASS(TQRecommendCarList, TQTabPageView)

 public:
  static constexpr const char* kTitle = "相似车源";

  static std::shared_ptr<TQRecommendCarList> create(
      const ui::Rect& frame = ui::Screen::main().bounds(),
      std::optional<std::string> price = std::nullopt,
      std::optional<std::string> series = std::nullopt,
      std::optional<std::string> level = std::nullopt) {
    auto screen = TQTabPageView::create<TQRecommendCarList>(frame, true);
    screen->price_ = std::move(price);
    screen->series_ = std::move(series);
    screen->level_ = std::move(level);
    return screen;
  }

  const std::optional<std::string>& price() const { return price_; }
  const std::optional<std::string>& series() const { return series_; }
  const std::optional<std::string>& level() const { return level_; }

 protected:
  const char* title() const override { return kTitle; }

 private:
  std::optional<std::string> price_;
  std::optional<std::string> series_;
  std::optional<std::string> level_;
};
