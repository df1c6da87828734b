#pragma once
// The buying tab's content screen ("收车"): the purchase list's two counts, the recommended
// sources (the subscriptions with their new cars, then the dealer's city, province and region)
// and the three ways to find cars (catalogue picker, conditions, keyword). Rebuilt on every show
// until the signed-in user's city and province names are known.

#include <memory>
#include <vector>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/market/TQMultiFilterView.h"
#include "app/records/TQSearchViewDelegate.h"
#include "app/uikit/TQView.h"
#include "platform/base/notification_center.h"

class APIHelper;
class TQTopBar;
namespace ui {
class Label;
class ScrollView;
}  // namespace ui

class TQCollectionHomeView : public TQView,
                             public TQSelectCarViewControllerDelegate,
                             public TQMultiFilterViewDelegate,
                             public TQSearchViewDelegate {
  QV_CLASS(TQCollectionHomeView, TQView)

 public:
  static constexpr const char* kTitle = "收车";
  static constexpr int kContactTag = 300;
  static constexpr int kRecommendTag = 200;
  static constexpr int kFindTag = 100;
  static constexpr double kRowHeight = 45;

  static std::shared_ptr<TQCollectionHomeView> create(const ui::Rect& frame) {
    return ui::makeView<TQCollectionHomeView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;
  ~TQCollectionHomeView() override;
  void viewWillShow(bool animated) override;

  // Rewrites the purchase list's two counts.
  void refreshCollectionNum();
  // Asks for the new cars of all subscriptions; one request at a time.
  void getAttentionCount();
  void onContactBtn(int tag);
  void onRecommendBtn(int tag);
  void onFindBtn(int tag);

  const std::shared_ptr<TQTopBar>& topBar() const { return tbTop_; }
  const std::shared_ptr<ui::ScrollView>& mainScrollView() const { return mainScrollView_; }
  // The recommended rows: "name", "img" and "pid" with "cid", or "areaid".
  const std::vector<base::Json>& recommendArr() const { return recommendArr_; }
  const std::shared_ptr<ui::Label>& attentionLb() const { return attentionLb_; }
  const std::shared_ptr<ui::Label>& contactNumLb() const { return contactNumLb_; }
  const std::shared_ptr<ui::Label>& contactedNumLb() const { return contactedNumLb_; }

  void selectCarViewController(TQSelectCarViewController&,
                               std::shared_ptr<TQSelectedCarModel> selection) override;
  bool respondsToDidClickSureBtn() const override { return true; }
  void multiFilterViewDidClickSureBtn(TQMultiFilterView&, const FilterItems& groups,
                                      std::shared_ptr<TQSelectedCarModel> car,
                                      std::shared_ptr<TQAreaModel>) override;
  std::optional<bool> searchViewTextFieldShouldBeginEditing(TQSearchView&, ui::TextField&) override;
  void searchViewDidClickCancelButton(TQSearchView&, ui::Button&) override;

 private:
  void initSubviews();
  void creatDetailList();
  static std::vector<base::Json> recommendRows();

  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> mainScrollView_;
  std::vector<base::Json> recommendArr_;
  std::shared_ptr<ui::Label> attentionLb_;
  std::shared_ptr<ui::Label> contactNumLb_;
  std::shared_ptr<ui::Label> contactedNumLb_;
  std::shared_ptr<APIHelper> apiAttention_;
  base::ObserverToken collectionObservation_;
  base::ObserverToken attentionObservation_;
};
