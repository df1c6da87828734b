#pragma once
// A row of a sales-chance list: the customer's phone and name, the kind of the chance and whether
// the call was answered, the car and its price, the customer's place, the time, and "我来跟进",
// which hands the record to the delegate. Laid out on the main screen's width.

#include <memory>

#include "platform/ui/table_view_cell.h"

struct TQSalesChanceModel;
class TQSalesChanceAnswerCell;
namespace ui {
class Button;
struct Color;
class ImageView;
class Label;
}  // namespace ui

class TQSalesChanceCellDelegate {
 public:
  virtual ~TQSalesChanceCellDelegate() = default;
  virtual void salesChanceAnswerCellDidClickTrackBtn(
      TQSalesChanceAnswerCell& cell, const std::shared_ptr<TQSalesChanceModel>& record) = 0;
};

class TQSalesChanceAnswerCell : public ui::TableViewCell {
  QV_CLASS(TQSalesChanceAnswerCell, ui::TableViewCell)

 public:
  static constexpr const char* kReuseIdentifier = "answerCell";
  static constexpr const char* kTrackTitle = "我来跟进";
  // A collapsed car or place line: not 0, so that it still lays out.
  static constexpr double kCollapsedLine = 0.1;
  static constexpr double kLineHeight = 27;
  static constexpr double kBottomBand = 15;

  static std::shared_ptr<TQSalesChanceAnswerCell> create() {
    return ui::makeView<TQSalesChanceAnswerCell>(kDefaultFrame, ui::TableViewCellStyle::Default,
                                                 kReuseIdentifier);
  }
  using ui::TableViewCell::TableViewCell;
  void initWithFrame(const ui::Rect& frame) override;

  // The row's height for a record, less the grey band when it is the last of its section.
  static double heightFor(const TQSalesChanceModel& record, bool isLast);

  void setChanceModel(std::shared_ptr<TQSalesChanceModel> record);
  const std::shared_ptr<TQSalesChanceModel>& chanceModel() const { return chanceModel_; }
  void setIsLast(bool isLast);
  bool isLast() const { return isLast_; }
  std::shared_ptr<TQSalesChanceCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQSalesChanceCellDelegate>& d) { delegate_ = d; }

  const std::shared_ptr<ui::Label>& labPhoneNum() const { return labPhoneNum_; }
  const std::shared_ptr<ui::Label>& labCustomerName() const { return labCustomerName_; }
  const std::shared_ptr<ui::ImageView>& ivNewCustomer() const { return ivNewCustomer_; }
  const std::shared_ptr<ui::ImageView>& ivState() const { return ivState_; }
  const std::shared_ptr<ui::Button>& btnClue() const { return btnClue_; }
  const std::shared_ptr<ui::Label>& labAnswer() const { return labAnswer_; }
  const std::shared_ptr<ui::View>& vCarDesContainer() const { return vCarDesContainer_; }
  const std::shared_ptr<ui::Label>& labDesc() const { return labDesc_; }
  const std::shared_ptr<ui::Label>& labPrice() const { return labPrice_; }
  const std::shared_ptr<ui::View>& vLocationContainer() const { return vLocationContainer_; }
  const std::shared_ptr<ui::Label>& labLocation() const { return labLocation_; }
  const std::shared_ptr<ui::View>& vBottomConatiner() const { return vBottomConatiner_; }
  const std::shared_ptr<ui::Label>& labTime() const { return labTime_; }
  const std::shared_ptr<ui::Button>& btnTrack() const { return btnTrack_; }
  const std::shared_ptr<ui::View>& vBottom() const { return vBottom_; }

  static std::shared_ptr<ui::Label> labelWithFontSize(double size, const ui::Color& textColor);

 private:
  void trackBtnClick();
  void fillKind(std::uint64_t kind);

  std::shared_ptr<ui::Label> labPhoneNum_;
  std::shared_ptr<ui::Label> labCustomerName_;
  std::shared_ptr<ui::ImageView> ivNewCustomer_;
  std::shared_ptr<ui::ImageView> ivState_;
  std::shared_ptr<ui::Button> btnClue_;
  std::shared_ptr<ui::Label> labAnswer_;
  std::shared_ptr<ui::View> vCarDesContainer_;
  std::shared_ptr<ui::ImageView> ivCar_;
  std::shared_ptr<ui::Label> labDesc_;
  std::shared_ptr<ui::Label> labPrice_;
  std::shared_ptr<ui::View> vLocationContainer_;
  std::shared_ptr<ui::ImageView> ivLocation_;
  std::shared_ptr<ui::Label> labLocation_;
  std::shared_ptr<ui::View> vBottomConatiner_;
  std::shared_ptr<ui::Label> labTime_;
  std::shared_ptr<ui::Button> btnTrack_;
  std::shared_ptr<ui::View> vBottom_;
  std::shared_ptr<TQSalesChanceModel> chanceModel_;
  std::weak_ptr<TQSalesChanceCellDelegate> delegate_;
  bool isLast_ = false;
};
