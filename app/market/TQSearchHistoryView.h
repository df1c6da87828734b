#pragma once
// The recent keywords of the keyword search, newest first, at most ten, kept on the device (one
// list per device) and shown as a cloud of bubbles under "最近搜索", with a clear button that
// empties the list after a confirmation. A bubble's tap hands its keyword (and the series id of
// its entry) to the delegate; a tap elsewhere on the panel asks the delegate to drop the keyboard.
//
// An entry is {"seriesId": decimal text or "", "keyword": the text as searched}.

#include <memory>
#include <string>

#include "app/market/BBView.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/view.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

class TQSearchHistoryViewDelegate {
 public:
  virtual ~TQSearchHistoryViewDelegate() = default;
  virtual void searchHistoryDidSelectRowWithKeyword(const std::string& keyword,
                                                    const std::string& seriesId) = 0;
  virtual void shouldHideKeyboard() {}
};

class TQSearchHistoryView : public ui::View,
                            public BBDelegate,
                            public ui::AlertViewDelegate,
                            public ui::GestureRecognizerDelegate {
  QV_CLASS(TQSearchHistoryView, ui::View)

 public:
  static constexpr const char* kRefreshNotification = "kNotificationRefreshSearchHistoryList";
  static constexpr int kCloudTag = 100;
  static constexpr size_t kMaxEntries = 10;
  static constexpr size_t kMaxKeywordLength = 20;

  static std::shared_ptr<TQSearchHistoryView> create(const ui::Rect& frame);
  ~TQSearchHistoryView() override;
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQSearchHistoryViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQSearchHistoryViewDelegate> delegate);
  const std::shared_ptr<BBView>& vRecentSearch() const { return vRecentSearch_; }
  // Made on first need.
  const std::shared_ptr<ui::Label>& labNoData() const { return labNoData_; }
  const std::shared_ptr<ui::Button>& btnClean() const { return btnClean_; }
  // The entries as shown: bubble i shows entry i.
  const base::Json& dataArray() const { return dataArray_; }

  void refreshSearchHistoryList();
  void saveHistoryWithNewEntry(const base::Json& entry);
  // Yes: the bubbles (there is history); no: the empty-history text.
  void setNoSearchHistoryHidden(bool hidden);

  void bbViewDidClickBubbleButton(BBView& view, ui::Button& button) override;
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  std::optional<bool> gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer,
                                                          const ui::Touch& touch) override;

 private:
  void getLocalSearchHistory();
  void onClickClean(ui::Control& sender);
  void clearHistory();

  std::weak_ptr<TQSearchHistoryViewDelegate> delegate_;
  std::shared_ptr<BBView> vRecentSearch_;
  std::shared_ptr<ui::Label> labNoData_;
  std::shared_ptr<ui::Button> btnClean_;
  base::Json dataArray_ = base::Json::array();
  base::ObserverToken refresh_;
};
