#pragma once
// The similar-cars screen: cars of the same price, level and series as a given car. Here: the
// screen as others open it, keeping what it was opened with.

#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQView.h"

class TQRecommendCarList : public TQView {
  QV_CLASS(TQRecommendCarList, TQView)

 public:
  static std::shared_ptr<TQRecommendCarList> create(const ui::Rect& frame,
                                                    std::optional<std::string> price,
                                                    std::optional<std::string> series,
                                                    std::optional<std::string> level) {
    auto screen = ui::makeView<TQRecommendCarList>(frame);
    screen->price_ = std::move(price);
    screen->series_ = std::move(series);
    screen->level_ = std::move(level);
    return screen;
  }

  const std::optional<std::string>& price() const { return price_; }
  const std::optional<std::string>& series() const { return series_; }
  const std::optional<std::string>& level() const { return level_; }

 private:
  std::optional<std::string> price_;
  std::optional<std::string> series_;
  std::optional<std::string> level_;
};
