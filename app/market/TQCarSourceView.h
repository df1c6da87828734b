#pragma once
// Market cars for the search parameters of a tapped page link, under a top bar and the market
// filter bar. The link's values are decoded once on reading. Under the titles "个人车源" and
// "商家车源" every load keeps the link's conditions with the seller type set; a brand answer
// replaces only the link's brand, series and model version.
//
//   auto screen = TQCarSourceView::create(frame, {{"sourceid", "1"}, {"brandid", "33"}});
//   screen->setFromType("收车车源");
//   screen->setPreTitle("首页");

#include <memory>
#include <optional>
#include <string>

#include "app/market/TQMarketFilterScreen.h"
#include "app/uikit/TopBarHeight.h"
#include "platform/base/value.h"
#include "platform/ui/screen.h"

struct TQFilterModel;

class TQCarSourceView : public TQMarketFilterScreen {
  QV_CLASS(TQCarSourceView, TQMarketFilterScreen)

 public:
  static constexpr double kTopBarHeight = uikit::kTopBarHeight;

  // initWithFrame:withParas: (`paras`: the link's query, texts by name).
  static std::shared_ptr<TQCarSourceView> create(
      const ui::Rect& frame = ui::Screen::main().bounds(), base::Json paras = base::Json::object());
  void createSubviews();
  void initView(const base::Json& paras);

  const base::Json& paras() const { return paras_; }
  const std::shared_ptr<TQFilterModel>& mFilter() const { return mFilter_; }
  // The text the list reports as where it was opened from.
  const std::string& fromType() const { return fromType_; }
  void setFromType(std::string fromType);
  // Put before the list's title; "首页" and "订阅" also title the screen.
  const std::optional<std::string>& preTitle() const { return preTitle_; }
  void setPreTitle(std::optional<std::string> preTitle);
  // The top bar's title.
  std::string title() const;

  void carListViewCarInfoModel(TQCarListView&, const std::shared_ptr<TQCarInfoModel>& car) override;

 protected:
  bool takesEmptyAreaNames() const override { return false; }
  void willOpenMultiFilter() override;
  void willReloadList() override;

 private:
  base::Json paras_ = base::Json::object();
  std::shared_ptr<TQFilterModel> mFilter_;
  std::string fromType_;
  std::optional<std::string> preTitle_;
};
