#pragma once
// The cars of the conditions chosen in "按条件找车", under the market filter bar, with a line
// that sums the conditions up and a button that subscribes to them ("有新的提醒我") or, once
// subscribed here, cancels that subscription ("已订阅提醒"). The bar keeps its five first titles
// until it is first rebuilt; the list starts with the stored sort order.
//
//   auto result = TQAttentionFilterResultView::create(bounds, groups, car);
//   navigator->openView(result, 1, 0);

#include <memory>
#include <optional>
#include <string>

#include "app/market/TQMarketFilterScreen.h"

class APIHelper;
namespace ui {
class Button;
class Label;
}  // namespace ui

class TQAttentionFilterResultView : public TQMarketFilterScreen {
  QV_CLASS(TQAttentionFilterResultView, TQMarketFilterScreen)

 public:
  static constexpr const char* kSubscribeTitle = "有新的提醒我";
  static constexpr const char* kSubscribedTitle = "已订阅提醒";
  static constexpr long kAlreadySubscribed = 2049526;

  // initWithFrame:arrFilter:seletedCar:
  static std::shared_ptr<TQAttentionFilterResultView> create(
      const ui::Rect& frame, FilterItems groups, std::shared_ptr<TQSelectedCarModel> car);
  ~TQAttentionFilterResultView() override;

  // The chosen brand (or "全部品牌"), then the first group's ranges, then its other choices and
  // the second group's switches that are on.
  std::string getBottomDisplayText() const;
  void addAttentionAPI();
  void deleteConcern();

  const std::shared_ptr<ui::Label>& labTips() const { return labTips_; }
  const std::shared_ptr<ui::Button>& bottomBtn() const { return bottomBtn_; }
  const base::Json& attentionNum() const { return attentionNum_; }

  bool respondsToCarInfoModel() const override { return false; }
  void carListViewLoadData(TQCarListView&) override;
  void carListViewDidSearched(TQCarListView&) override;

 protected:
  bool takesEmptyAreaNames() const override { return true; }
  void willOpenMultiFilter() override {}
  void willReloadList() override;

 private:
  void initFilterView();
  void setPreTitle(const std::string& text);
  void didSubscribe(const std::optional<base::Error>& error);
  void didUnsubscribe(const std::optional<base::Error>& error);
  void setButtonTitle(const char* title);

  std::shared_ptr<ui::Label> labTips_;
  std::shared_ptr<ui::Button> bottomBtn_;
  std::shared_ptr<APIHelper> apiAttention_;
  base::Json attentionNum_ = base::absent();
};
