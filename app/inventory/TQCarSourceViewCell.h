#pragma once
// The card of one of the dealer's own cars in the lists by status and the own-car search: photo
// with its view count, name, mileage and year, price, salesperson and a date line, and by the
// list's style a rejection reason or a row of action buttons. The card runs no operation: a
// button reports an operation code with the car to the delegate. Cards are reused: style and
// width stay as created, everything else is rebuilt by each fill.
//
//   auto cell = TQCarSourceViewCell::create("car", TQCarStatusListViewStyleOnSale, width);
//   cell->setDelegate(self());
//   cell->setCarInfo(car, TQCarStatusListViewStyleOnSale);
//   double height = TQCarSourceViewCell::GetSourceViewHeight(style, *car, width);

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/delegate_check.h"
#include "platform/ui/table_view_cell.h"

class TQCarSourceViewCell;
class TQCarStatusListView;
struct TQCarInfoEditModel;
namespace ui {
class Control;
class Image;
class ImageView;
class Label;
}  // namespace ui

// The own car lists by status.
enum TQCarStatusListViewStyle : unsigned {
  TQCarStatusListViewStyleOnSale = 1,
  TQCarStatusListViewStyleRejected = 2,
  TQCarStatusListViewStyleSold = 3,
  TQCarStatusListViewStyleDrafts = 4,
  TQCarStatusListViewStyleInReview = 5,
  TQCarStatusListViewStyleTakenDown = 6,
};

// The operations a card reports.
enum TQCarOperateType : unsigned {
  TQCarOperateTypeSold = 1990,
  TQCarOperateTypeRepublish = 1993,
  TQCarOperateTypeExtend = 1994,
  TQCarOperateTypeTakeDown = 1995,
  TQCarOperateTypeLocalRecommend = 1996,
  TQCarOperateTypeShare = 1997,
  TQCarOperateTypeMore = 1998,
};

class TQCarSourceViewCellDelegate {
 public:
  virtual ~TQCarSourceViewCellDelegate() = default;
  virtual void carSourceViewCell(TQCarSourceViewCell& cell, unsigned operation,
                                 const std::shared_ptr<TQCarInfoEditModel>& carInfo) = 0;
};

class TQCarSourceViewCell : public ui::TableViewCell {
  QV_CLASS(TQCarSourceViewCell, ui::TableViewCell)

 public:
  static constexpr double kBodyHeight = 84;
  static constexpr double kButtonRowHeight = 44;
  static constexpr double kWarningHeight = 36;
  // An on-sale car this many days or fewer before going off sale shows the expiry warning.
  static constexpr long kWarningDays = 10;

  static std::shared_ptr<TQCarSourceViewCell> create(const std::string& reuseIdentifier,
                                                     unsigned statusStyle, double width);
  // A card made by class name: the first style, on the narrowest phone.
  static std::shared_ptr<TQCarSourceViewCell> create() { return create(kClassName, 0, 320); }
  TQCarSourceViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                      unsigned statusStyle, double width)
      : ui::TableViewCell(style, std::move(reuseIdentifier)),
        statusStyle_(statusStyle),
        width_(width) {}
  void initWithFrame(const ui::Rect& frame) override;

  // Fills the card with the car; the lists pass the style the card was created with.
  void setCarInfo(const std::shared_ptr<TQCarInfoEditModel>& carInfo, unsigned state);
  // Every button of the button row.
  void onClickBtn(ui::Control& sender);
  // The row height of a card of `style` showing `carInfo` in a list `width` wide.
  static double GetSourceViewHeight(unsigned style, const TQCarInfoEditModel& carInfo,
                                    double width);
  // The car's photo: the first thumbnail's address, else the first photo (a local file or an
  // address) when it is longer than 3 characters, else `noPhoto`; "display_load" while loading.
  static void fillCarPhoto(ui::ImageView& view, const TQCarInfoEditModel& car,
                           const std::shared_ptr<ui::Image>& noPhoto);

  const std::shared_ptr<TQCarInfoEditModel>& carInfo() const { return carInfo_; }
  std::shared_ptr<TQCarSourceViewCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQCarSourceViewCellDelegate>& delegate) {
    ui::checkDelegateHeld(delegate, "TQCarSourceViewCell::setDelegate");
    delegate_ = delegate;
  }
  bool isLast() const { return isLast_; }
  void setIsLast(bool last) { isLast_ = last; }
  // The owning status list, held weakly; "延长在售" asks it to open the status change form.
  std::shared_ptr<TQCarStatusListView> detailView() const { return detailView_.lock(); }
  void setDetailView(const std::shared_ptr<TQCarStatusListView>& list) { detailView_ = list; }

  unsigned statusStyle() const { return statusStyle_; }
  double width() const { return width_; }
  const std::shared_ptr<ui::ImageView>& ivCarPhoto() const { return ivCarPhoto_; }
  const std::shared_ptr<ui::Label>& numLb() const { return numLb_; }
  const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
  const std::shared_ptr<ui::Label>& labInfo() const { return labInfo_; }
  const std::shared_ptr<ui::Label>& labePrice() const { return labePrice_; }
  const std::shared_ptr<ui::Label>& labOwner() const { return labOwner_; }
  const std::shared_ptr<ui::Label>& labTime() const { return labTime_; }
  const std::shared_ptr<ui::ImageView>& lineImgView() const { return lineImgView_; }
  const std::shared_ptr<ui::View>& moreView() const { return moreView_; }

 private:
  // Builds the style's content of moreView; answers the date text and moreView's height.
  std::pair<std::string, double> fillMoreView(const TQCarInfoEditModel& car);
  double addWarning(const std::string& days);
  void addButtonRow(const std::vector<std::string>& titles, double top);
  // A one-line label as wide as its text, its left or its right edge at x.
  static void placeLeft(ui::Label& label, double x, double y);
  static void placeRight(ui::Label& label, double x, double y);

  unsigned statusStyle_;
  double width_;
  bool isLast_ = false;
  std::shared_ptr<TQCarInfoEditModel> carInfo_;
  std::weak_ptr<TQCarSourceViewCellDelegate> delegate_;
  std::weak_ptr<TQCarStatusListView> detailView_;
  std::shared_ptr<ui::ImageView> ivCarPhoto_;
  std::shared_ptr<ui::View> shadow_;
  std::shared_ptr<ui::Label> numLb_;
  std::shared_ptr<ui::Label> labTitle_;
  std::shared_ptr<ui::Label> labInfo_;
  std::shared_ptr<ui::Label> labePrice_;
  std::shared_ptr<ui::Label> labOwner_;
  std::shared_ptr<ui::Label> labTime_;
  std::shared_ptr<ui::ImageView> lineImgView_;
  std::shared_ptr<ui::View> moreView_;
};
