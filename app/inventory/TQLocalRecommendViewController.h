#pragma once
// The local recommendation of one car on sale: how many local recommendations the shop has left,
// a summary of the car, a wheel for the start (at once, or a half hour of the next 24 hours), a
// fixed chart of the platform's hourly traffic and "提交". A success tells the delegate and
// closes the screen. A dealer who is not a paying member sees the recommendation tip over it the
// first time it shows. The slots are worked out once, on a queue of their own, together with the
// dates they belong to, so a submit after midnight still asks for the day the wheel showed.
//
//   auto screen = TQLocalRecommendViewController::create(bounds(), car);
//   screen->setDelegate(self());
//   navigator->openView(screen, 1, 0);

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"
#include "platform/base/value_types.h"
#include "platform/ui/picker_view.h"

class TQCarSourceViewCell;
class TQLocalRecommendViewController;
class TQTopBar;
struct TQCarInfoEditModel;
namespace base {
class DispatchQueue;
}
namespace ui {
class Button;
class Label;
class ScrollView;
}  // namespace ui

class TQLocalRecommendViewControllerDelegate {
 public:
  virtual ~TQLocalRecommendViewControllerDelegate() = default;
  // Optional: a delegate that leaves it out hears nothing.
  virtual bool respondsToDidRecommendSuccess() const { return false; }
  virtual void TQLocalRecommendViewControllerDidRecommendSuccess(
      TQLocalRecommendViewController& /*screen*/,
      const std::shared_ptr<TQCarInfoEditModel>& /*car*/) {}
};

class TQLocalRecommendViewController : public TQView,
                                       public ui::PickerViewDataSource,
                                       public ui::PickerViewDelegate {
  QV_CLASS(TQLocalRecommendViewController, TQView)

 public:
  static constexpr const char* kAtOnce = "立即生效";
  static constexpr const char* kLoadingCount = "正在请求商家剩余推荐次数...";
  static constexpr const char* kCountFailed = "出错了，点击按钮重试";

  // The start-time rows of both days and the dates they belong to ("yyyy-MM-dd").
  struct Slots {
    std::vector<std::string> today;  // "立即生效" first
    std::vector<std::string> tomorrow;
    std::string todayDate;
    std::string tomorrowDate;
  };
  // The half hours of the 24 hours after `now` in the device's zone.
  static Slots caculateTheEntireSuitableTime(base::Date now);

  static std::shared_ptr<TQLocalRecommendViewController> create(
      const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> car);
  explicit TQLocalRecommendViewController(std::shared_ptr<TQCarInfoEditModel> car);
  ~TQLocalRecommendViewController() override;
  void initWithFrame(const ui::Rect& frame) override;
  void viewDidShow(bool animated) override;

  std::shared_ptr<TQLocalRecommendViewControllerDelegate> delegate() const {
    return delegate_.lock();
  }
  void setDelegate(const std::shared_ptr<TQLocalRecommendViewControllerDelegate>& delegate) {
    delegate_ = delegate;
  }
  const std::shared_ptr<TQCarInfoEditModel>& mCarInfo() const { return mCarInfo_; }
  // Absent until the slots are worked out.
  const std::optional<Slots>& slots() const { return slots_; }
  std::int64_t dayIndex() const { return dayIndex_; }
  std::int64_t hourIndex() const { return hourIndex_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::ScrollView>& svMain() const { return svMain_; }
  const std::shared_ptr<ui::View>& vRecommendContainer() const { return vRecommendContainer_; }
  const std::shared_ptr<ui::Label>& tipsNumLabel() const { return tipsNumLabel_; }
  const std::shared_ptr<ui::Button>& refreshBtn() const { return refreshBtn_; }
  const std::shared_ptr<TQCarSourceViewCell>& vContainer() const { return vContainer_; }
  const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
  const std::shared_ptr<ui::Button>& submitBtn() const { return submitBtn_; }

  void getRecommendNum();
  void showMemberTipsView();
  void onClickBackBtn();
  void onClickSubmitBtn();

  // ui::PickerViewDataSource, ui::PickerViewDelegate
  int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
  int pickerViewNumberOfRowsInComponent(ui::PickerView&, int component) override;
  std::optional<std::string> pickerViewTitleForRow(ui::PickerView&, int row,
                                                   int component) override;
  void pickerViewDidSelectRow(ui::PickerView&, int row, int component) override;

 private:
  const std::vector<std::string>* chosenDay() const;
  void createRecommendNumTipsView(double top);
  void createCarInfoView(double top);
  void createPickerView(double top);
  void createBottomTipView(double top);
  void showCount(const std::optional<double>& count);
  void fitCountArea();
  void didRecommend(std::int64_t returncode, const std::string& message, bool failed,
                    std::int64_t type);

  std::shared_ptr<TQCarInfoEditModel> mCarInfo_;
  std::weak_ptr<TQLocalRecommendViewControllerDelegate> delegate_;
  std::vector<std::string> firstComponentTitleArray_ = {"今日", "明日"};
  std::optional<Slots> slots_;
  std::int64_t dayIndex_ = 0;
  std::int64_t hourIndex_ = 0;
  bool hasShow_ = false;
  std::shared_ptr<base::DispatchQueue> timeQueue_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<ui::View> vRecommendContainer_;
  std::shared_ptr<ui::Label> tipsNumLabel_;
  std::shared_ptr<ui::Button> refreshBtn_;
  std::shared_ptr<TQCarSourceViewCell> vContainer_;
  std::shared_ptr<ui::Label> labRecommend_;
  std::shared_ptr<ui::View> vPickContainer_;
  std::shared_ptr<ui::PickerView> pickerView_;
  std::shared_ptr<ui::View> vBottom_;
  std::shared_ptr<ui::Button> submitBtn_;
};
