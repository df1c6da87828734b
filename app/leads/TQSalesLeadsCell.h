#pragma once
// A row of the sales-lead lists: a white strip with the customer's name, mobile and "联系", and a
// light card with the car, the kind of lead, mileage and year, price, an appointment's time and
// message and the dealer's remark. Rows of the ignored list draw the customer in grey. The row
// measures its own height, so the lists size every row with one sizing row. "联系" does not dial:
// it hands the number shown and the record to the delegate.

#include <memory>

#include "platform/ui/table_view_cell.h"

struct TQSalesLeadsModel;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class TQSalesLeadsCellDelegate {
 public:
  virtual ~TQSalesLeadsCellDelegate() = default;
  virtual void onClickCallBtnWithMobile(const std::string& mobile,
                                        const std::shared_ptr<TQSalesLeadsModel>& lead) = 0;
};

class TQSalesLeadsCell : public ui::TableViewCell {
  QV_CLASS(TQSalesLeadsCell, ui::TableViewCell)

 public:
  static constexpr double kGap = 15;
  static constexpr double kStripHeight = 44;

  // initWithStyle:reuseIdentifier:andWidth:
  static std::shared_ptr<TQSalesLeadsCell> create(const std::string& reuseIdentifier,
                                                  double width);
  using ui::TableViewCell::TableViewCell;
  void initWithFrame(const ui::Rect& frame) override;

  // Shows `lead` (none keeps what shows), the customer grey when `isIgnore`.
  void makeView(const std::shared_ptr<TQSalesLeadsModel>& lead, bool isIgnore);
  // The height the content needs.
  double cellHeight() const;

  std::shared_ptr<TQSalesLeadsCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQSalesLeadsCellDelegate>& d) { delegate_ = d; }
  const std::shared_ptr<TQSalesLeadsModel>& model() const { return model_; }
  double cellWidth() const { return cellWidth_; }

  const std::shared_ptr<ui::View>& vStrip() const { return vStrip_; }
  const std::shared_ptr<ui::Label>& labName() const { return labName_; }
  const std::shared_ptr<ui::Label>& labPhone() const { return labPhone_; }
  const std::shared_ptr<ui::Button>& btnConnect() const { return btnConnect_; }
  const std::shared_ptr<ui::View>& carInfoBgView() const { return carInfoBgView_; }
  const std::shared_ptr<ui::Label>& labCarName() const { return labCarName_; }
  const std::shared_ptr<ui::Label>& labOfferType() const { return labOfferType_; }
  const std::shared_ptr<ui::Label>& labStatus() const { return labStatus_; }
  const std::shared_ptr<ui::Label>& labPrice() const { return labPrice_; }
  const std::shared_ptr<ui::Label>& labPrecontractDate() const { return labPrecontractDate_; }
  const std::shared_ptr<ui::Label>& labPrecontractMsg() const { return labPrecontractMsg_; }
  const std::shared_ptr<ui::ImageView>& markHeaderLine() const { return markHeaderLine_; }
  const std::shared_ptr<ui::Label>& labMark() const { return labMark_; }

 private:
  void onClickButton();
  // Places the card's lines for their texts, closing up the empty ones.
  void layoutContent();

  double cellWidth_ = 0;
  std::shared_ptr<TQSalesLeadsModel> model_;
  std::weak_ptr<TQSalesLeadsCellDelegate> delegate_;
  std::shared_ptr<ui::View> vStrip_;
  std::shared_ptr<ui::Label> labName_;
  std::shared_ptr<ui::Label> labPhone_;
  std::shared_ptr<ui::Button> btnConnect_;
  std::shared_ptr<ui::View> carInfoBgView_;
  std::shared_ptr<ui::Label> labCarName_;
  std::shared_ptr<ui::Label> labOfferType_;
  std::shared_ptr<ui::Label> labStatus_;
  std::shared_ptr<ui::Label> labPrice_;
  std::shared_ptr<ui::Label> labPrecontractDate_;
  std::shared_ptr<ui::Label> labPrecontractMsg_;
  std::shared_ptr<ui::ImageView> markHeaderLine_;
  std::shared_ptr<ui::Label> labMark_;
};
