#pragma once
// The loading, failure and no-result overlay of the car lists: a KZLoadingView with a table of
// states, each with its picture and text, switched by a status number. 0 loads (spinning), 1
// hides the view, 2 load failed, 3 no network, 4 no result; any other status leaves the view as
// it is (shown).
//
//   auto loading = TQLoadingView::create(listFrame);   // status 0: "努力加载中..." turning
//   loading->setStatus(TQLoadingView::kStatusFailed);

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/KZLoadingView.h"

class TQLoadingModel;

class TQLoadingView : public KZLoadingView {
  QV_CLASS(TQLoadingView, KZLoadingView)

 public:
  static constexpr uint64_t kStatusLoading = 0;
  static constexpr uint64_t kStatusFinished = 1;
  static constexpr uint64_t kStatusFailed = 2;
  static constexpr uint64_t kStatusNoNetwork = 3;
  static constexpr uint64_t kStatusNoResult = 4;

  // The given title and image show only until the status's own replace them, at once.
  static std::shared_ptr<TQLoadingView> create(const ui::Rect& frame,
                                               std::optional<std::string> title = std::nullopt,
                                               std::shared_ptr<ui::Image> image = nullptr,
                                               uint64_t status = kStatusLoading);

  uint64_t status() const { return status_; }
  void setStatus(uint64_t status);
  void changeToKZLoadViewStatus(uint64_t status);

  const std::vector<std::shared_ptr<TQLoadingModel>>& arrStatusModel() const { return models_; }
  void setArrStatusModel(std::vector<std::shared_ptr<TQLoadingModel>> models) {
    models_ = std::move(models);
  }
  // The table of the five states, in the order 0, 3, 2, 4.
  void setDefaultArrModel();

  // Change the first row of the status; the screen shows it at the next setStatus.
  void setTitleImage(std::optional<std::string> title, std::shared_ptr<ui::Image> image,
                     uint64_t status);
  void setTitleForLoadingStatus(std::optional<std::string> title, uint64_t status);
  void setImageForLoadingStatus(std::shared_ptr<ui::Image> image, uint64_t status);
  std::shared_ptr<ui::Image> getImageForLoadingStatus(uint64_t status) const;
  std::optional<std::string> getTitleForLoadingStatus(uint64_t status) const;

 private:
  std::shared_ptr<TQLoadingModel> modelForStatus(uint64_t status) const;

  uint64_t status_ = kStatusLoading;
  std::vector<std::shared_ptr<TQLoadingModel>> models_;
};
