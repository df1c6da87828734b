#pragma once
// The platform list: one 45-point menu row per outside site with its icon, name and the state of
// the dealer's account (blue with a bound name, red without). The publishing assistant and the
// publish-success sync screen embed it and hear the taps through its delegate.

#include <functional>
#include <memory>
#include <vector>

#include "app/distribution/TQSaleCarAssistantModel.h"
#include "app/uikit/InfoBarView.h"
#include "platform/ui/view.h"

class TQSaleCarAssistantView;

class TQSaleCarAssistantViewDelegate {
 public:
  virtual ~TQSaleCarAssistantViewDelegate() = default;
  virtual void saleCarAssistantView(TQSaleCarAssistantView& view,
                                    const std::shared_ptr<TQSaleCarAssistantModel>& platform) = 0;
};

class TQSaleCarAssistantView : public ui::View, public InfoBarViewDelegate {
  QV_CLASS(TQSaleCarAssistantView, ui::View)

 public:
  using Platforms = std::vector<std::shared_ptr<TQSaleCarAssistantModel>>;

  static constexpr double kRowHeight = 45;
  static constexpr int kRowTagBase = 33000;
  static constexpr int kButtonTagBase = 100;
  static constexpr int kValueTagBase = 300;
  static inline const ui::Color kBoundBlue = ui::Color::fromRGB(11, 149, 255);
  static inline const ui::Color kUnboundRed = ui::Color::fromRGB(255, 74, 74);

  static std::shared_ptr<TQSaleCarAssistantView> initWithPlatforms(const ui::Rect& frame,
                                                                   Platforms platforms);
  // Loads the dealer's platform list for a host: the overlay "正在加载中..." while it runs, then
  // the answer's message or the failure when no row came. `shown` (holding its host weakly)
  // hears the rows, at least one, once the overlay is going.
  static TQBaseModel::Request loadPlatforms(std::function<void(Platforms)> shown);

  void setDelegate(std::shared_ptr<TQSaleCarAssistantViewDelegate> delegate) {
    delegate_ = delegate;
  }
  const Platforms& arrPlatforms() const { return arrPlatforms_; }
  const std::shared_ptr<ui::View>& vContent() const { return vContent_; }

  void reloadPlatforms(Platforms platforms);
  // Redraws the state of the first row of the model's site.
  void reloadPlatform(const TQSaleCarAssistantModel& platform);
  void reloadPlatformAtIndex(std::size_t index);

  void infoBarViewOnClickInfoBarBtn(InfoBarView& bar, ui::Button& button) override;

 private:
  void buildRows();

  Platforms arrPlatforms_;
  std::shared_ptr<ui::View> vContent_;
  std::weak_ptr<TQSaleCarAssistantViewDelegate> delegate_;
};
