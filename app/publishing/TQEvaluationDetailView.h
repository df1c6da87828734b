#pragma once
// The valuation's result page: the car (picture, name, city, mileage and year) and two styled
// price lines, the reference price for publishing and the lowest new-car price. The valuation form
// makes one page per answer and opens it over itself; back returns to the unchanged form.
//
//   auto page = TQEvaluationDetailView::create(bounds(), *evaluation);
//   page->reloadPriceView(TQEvaluationPriceModel::initWithJson(envelope.result));
//   navigator->openView(page, 1, 0);

#include <memory>
#include <string>

#include "app/uikit/TQView.h"

struct TQEvaluationModel;
struct TQEvaluationPriceModel;
class TQTopBar;
namespace ui {
class AttributedString;
class ImageView;
class Label;
}  // namespace ui

class TQEvaluationDetailView : public TQView {
  QV_CLASS(TQEvaluationDetailView, TQView)

 public:
  // The image host's picture for a car without photos: an answer pointing at it shows none.
  static constexpr const char* kNoCarPicture = "nocar_240_180.jpg";

  static std::shared_ptr<TQEvaluationDetailView> create(const ui::Rect& frame,
                                                        const TQEvaluationModel& evaluation);

  // Shows the answer; null shows "暂无数据" for both prices.
  void reloadPriceView(const std::shared_ptr<TQEvaluationPriceModel>& price);
  void onClickBackBtn();

  // The caption, the price text large and orange up to its last two characters, those two in
  // the label's own small grey ("发车参考价：" + "12.5 万元").
  static ui::AttributedString priceLine(const std::string& caption,
                                        const std::optional<std::string>& price);

  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::View>& vPrice() const { return vPrice_; }
  const std::shared_ptr<ui::ImageView>& ivCar() const { return ivCar_; }
  const std::shared_ptr<ui::Label>& labReferencePrice() const { return labReferencePrice_; }
  const std::shared_ptr<ui::Label>& labFloorPrice() const { return labFloorPrice_; }

 private:
  void initView(const TQEvaluationModel& evaluation);
  void creatCarInfoView(const TQEvaluationModel& evaluation);
  std::shared_ptr<ui::Label> priceLabel(double y);

  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::View> vMain_;
  std::shared_ptr<ui::View> vCarInfo_;
  std::shared_ptr<ui::View> vPrice_;
  std::shared_ptr<ui::ImageView> ivCar_;
  std::shared_ptr<ui::Label> labReferencePrice_;
  std::shared_ptr<ui::Label> labFloorPrice_;
};
