#pragma once
// The valuation form: the dealer gives the car (from the car picker), the month of first
// registration and the city (on a two-column wheel) and the mileage (typed), the form checks that
// all four are there, sends the valuation query and opens the result page over itself. The shop
// tab opens it by class name from the right.
//
//   auto form = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create("TQEvaluationView"));
//   form->initWithFrame(navigator->vMain()->bounds());
//   navigator->openView(form, 1, 0);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/uikit/TQView.h"
#include "app/uikit/UISelectorView.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"

class APIHelper;
class TQEvaluationDetailView;
class TQTopBar;
struct TQCityModel;
struct TQEvaluationModel;
struct TQProvinceModel;
namespace ui {
class Button;
class Label;
class ScrollView;
}  // namespace ui

class TQEvaluationView : public TQView,
                         public ui::TextFieldDelegate,
                         public ui::TextViewDelegate,
                         public UISelectorViewDelegate,
                         public TQSelectCarViewControllerDelegate {
  QV_CLASS(TQEvaluationView, TQView)

 public:
  // Field tags of the rows; a row's title is its field's tag + 10000, the wheel's tag its
  // field's tag − 10000.
  static constexpr int kCarTag = 10001;
  static constexpr int kDateTag = 10002;
  static constexpr int kMileageTag = 10003;
  static constexpr int kCityTag = 10004;
  static constexpr int kTitleOffset = 10000;
  static constexpr int kYears = 20;
  static constexpr double kSelectorHeight = 216;
  static inline const ui::Color kAccent = ui::Color::fromRGB(11, 149, 255);
  static inline const ui::Color kTitleGrey = ui::Color::fromRGB(141, 142, 144);
  static inline const ui::Color kMissing = ui::Color::fromRGB(255, 74, 74);
  static inline const ui::Color kBorderGrey = ui::Color::fromRGB(199, 199, 199);

  static std::shared_ptr<TQEvaluationView> create(const ui::Rect& frame) {
    return ui::makeView<TQEvaluationView>(frame);
  }
  ~TQEvaluationView() override;
  void initWithFrame(const ui::Rect& frame) override;

  // The year and month columns: `year` and the 19 before it, months 1 to 12. A stored "Y,M"
  // preselects its last matching rows (row 0 where nothing matches).
  static wheel::Columns buildDateSource(const std::optional<std::string>& strDate, int year,
                                        int& row0, int& row1);

  void onClickBackBtn();
  void onClickCloseKeyboard() { closeKeyBoard(); }
  void onClickEvaluate();
  void switchChooseCarView();
  void closeKeyBoard();
  void evaluatePrice(const std::shared_ptr<TQEvaluationModel>& evaluation);

  // ---- Delegates ----
  std::optional<bool> textFieldShouldBeginEditing(ui::TextField& field) override;
  std::optional<bool> textFieldShouldChangeCharactersInRange(
      ui::TextField& field, ui::Range range, const std::string& replacement) override;
  std::optional<bool> textViewShouldBeginEditing(ui::TextView& view) override;
  void selectorViewDidSelectRow(UISelectorView& selector, int row, int component) override;
  void selectCarViewController(TQSelectCarViewController& picker,
                               std::shared_ptr<TQSelectedCarModel> selection) override;

  const std::shared_ptr<TQEvaluationModel>& mEvaluation() const { return mEvaluation_; }
  const std::shared_ptr<APIHelper>& apiEvaluationHelper() const { return apiEvaluationHelper_; }
  std::shared_ptr<TQEvaluationDetailView> vEvaluationDetail() const {
    return vEvaluationDetail_.lock();
  }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::ScrollView>& svMain() const { return svMain_; }
  const std::shared_ptr<UISelectorView>& vSelector() const { return vSelector_; }
  const std::shared_ptr<ui::TextView>& tvCarInfo() const { return tvCarInfo_; }
  const std::shared_ptr<ui::Button>& btnCloseKeyboard() const { return btnCloseKeyboard_; }
  const std::shared_ptr<ui::Button>& btnEvaluate() const { return btnEvaluate_; }
  std::shared_ptr<ui::TextField> field(int tag) const;
  std::shared_ptr<ui::Label> title(int fieldTag) const;

 private:
  void initView();
  void creatTopBarView(const ui::Rect& frame);
  void initCarInfoView(double top);
  void showDateSelector();
  void showCitySelector();
  void writeCity(int provinceRow, int cityRow);
  void finished(const std::optional<base::Error>& error);

  std::shared_ptr<TQEvaluationModel> mEvaluation_;
  std::shared_ptr<APIHelper> apiEvaluationHelper_;
  std::weak_ptr<TQEvaluationDetailView> vEvaluationDetail_;
  std::vector<std::shared_ptr<TQProvinceModel>> provinces_;
  // The cities of the province the city column shows.
  std::vector<std::shared_ptr<TQCityModel>> cities_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<UISelectorView> vSelector_;
  std::shared_ptr<ui::TextView> tvCarInfo_;
  std::shared_ptr<ui::Button> btnCloseKeyboard_;
  std::shared_ptr<ui::Button> btnEvaluate_;
  std::vector<std::shared_ptr<ui::TextField>> fields_;
  std::vector<std::shared_ptr<ui::Label>> titles_;
  // The wheel's rows as last reported, per column: the wheel records its own selection only once
  // its columns are laid out, and it reports the preselected rows before that.
  int selectorRows_[2] = {0, 0};
};
