#pragma once
// The cars of one subscription (style 3 of the market list: 24 a page with its conditions, no
// area, the "last seen" bar) and the button that cancels it. The button waits for the first
// answer of the list; a cancel posts "refreshAttention" and closes the screen.
//
//   navigator->openView(TQAttentionDetailListView::create(bounds, subscription), 1, 0);

#include <memory>

#include "app/market/TQCarListView.h"
#include "app/uikit/TQView.h"

class APIHelper;
class TQTopBar;
struct TQAreaModel;
struct TQCarAttenModel;
struct TQFilterModel;
namespace ui {
class Button;
}

class TQAttentionDetailListView : public TQView, public TQCarListViewDelegate {
  QV_CLASS(TQAttentionDetailListView, TQView)

 public:
  static constexpr const char* kTitle = "订阅车源";
  static constexpr double kBackInterval = 0.4;

  // initWithFrame:withAttenModel:
  static std::shared_ptr<TQAttentionDetailListView> create(const ui::Rect& frame,
                                                           std::shared_ptr<TQCarAttenModel> model);
  ~TQAttentionDetailListView() override;

  void onClickTopBar(int tag);
  void cancleAttention(const base::Json& attenID);

  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<TQCarListView>& vCarList() const { return vCarList_; }
  const std::shared_ptr<TQCarAttenModel>& model() const { return model_; }
  const std::shared_ptr<TQFilterModel>& mFilter() const { return mFilter_; }
  const std::shared_ptr<ui::Button>& btnCancleAttention() const { return btnCancleAttention_; }

  void carListViewLoadData(TQCarListView&) override;
  void carListViewDidSearched(TQCarListView&) override;

 private:
  void initModelView();
  void didCancel(const std::optional<base::Error>& error);

  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<TQCarListView> vCarList_;
  std::shared_ptr<TQCarAttenModel> model_;
  std::shared_ptr<APIHelper> apiAttention_;
  std::shared_ptr<TQAreaModel> mArea_;
  std::shared_ptr<TQFilterModel> mFilter_;
  std::shared_ptr<ui::Button> btnCancleAttention_;
};
