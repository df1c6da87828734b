#pragma once
// What the two follow-up forms share: the call prompt and the contact sheet with their
// statistics, the text message, the report of a save, and the chosen desired series with their
// chips under the desired-series row.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/leads/TQSalesChanceModel.h"
#include "app/leads/TQTrackDesireCarView.h"
#include "app/leads/TQTrackRowView.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"

namespace ui {
class Button;
class Image;
}

namespace trackform {

inline constexpr std::size_t kMaxSeries = 3;
inline constexpr const char* kSaveFile = "/clue/SaveTraceRecord.ashx";

// A form's chance and how its statistics name the form: its class and where it was opened from
// (0 the sales-chance lists, 1 anywhere else).
struct Context {
  const TQSalesChanceModel& chance;
  std::string page;
  std::int64_t source;
};

void toast(const char* text, const std::shared_ptr<ui::Image>& icon = nullptr);

// "给该顾客打个电话", answered by alertViewClickedButtonAtIndex of `form`.
void showCallPrompt(const std::shared_ptr<ui::AlertViewDelegate>& form);
void answerCallPrompt(const Context& context, int buttonIndex);
// "请选择联系方式" over `form`, answered by actionSheetClickedButtonAtIndex.
void showContactSheet(const Context& context, const std::shared_ptr<ui::View>& form,
                      const std::shared_ptr<ui::ActionSheetDelegate>& delegate);
void answerContactSheet(const Context& context, int buttonIndex);

// The white bar at `top` with "联系顾客" at the left and "保存" at the right; the form adds their
// actions.
struct BottomBar {
  std::shared_ptr<ui::View> bar;
  std::shared_ptr<ui::Button> contact;
  std::shared_ptr<ui::Button> save;
};
BottomBar makeBottomBar(double top);

// "linkmanname" and "linkmanid" of the signed-in user, when there is one.
void addLinkman(base::Json& params);
// Posts a trace record to `path` of the API host. The shared toast blocks the screen meanwhile;
// its cancel cancels the request. `answered` hears whether the server took it, and whether it
// failed in transport, and holds what it captures until then.
void sendTraceRecord(const char* path, const base::Json& params,
                     std::function<void(bool saved, bool transportFailed)> answered);

// The statistic and the toast of a save's answer. A failure is reported once per run for each
// kind (a refusal, a request that failed), counted in `reported` of the form's class.
struct FailureReports {
  bool refusal = false;
  bool transport = false;
};
void reportSave(const Context& context, bool saved, bool transportFailed,
                FailureReports& reported);
// Closes a form the way its back button and a save do.
void closeForm(const std::shared_ptr<ui::View>& form);

// The chosen series, in the order chosen, with one chip each stacked under the desired-series
// row in the row's own superview.
class DesiredSeries {
 public:
  // `resized` hears each chip added (+45) or removed (−45).
  DesiredSeries(std::shared_ptr<TQTrackRowView> row, std::function<void(double delta)> resized)
      : row_(std::move(row)), resized_(std::move(resized)) {}

  // The car picker's answer: a fourth series and a selection without a series name are refused
  // with a toast, one already chosen is ignored.
  void choose(std::shared_ptr<TQSelectedCarModel> selection,
              const std::shared_ptr<TQTrackDesireCarViewDelegate>& chipDelegate);
  // A chip's delete button.
  void remove(TQTrackDesireCarView& chip, const std::string& carName);
  // The ids the save sends: "1,2,3".
  std::string brandIds() const;
  std::string seriesIds() const;

  const std::vector<std::shared_ptr<TQSelectedCarModel>>& cars() const { return cars_; }
  const std::vector<std::shared_ptr<TQTrackDesireCarView>>& chips() const { return chips_; }

 private:
  void addChip(const std::string& name,
               const std::shared_ptr<TQTrackDesireCarViewDelegate>& chipDelegate);
  void placeChips();

  std::shared_ptr<TQTrackRowView> row_;
  std::function<void(double)> resized_;
  std::vector<std::shared_ptr<TQSelectedCarModel>> cars_;
  std::vector<std::shared_ptr<TQTrackDesireCarView>> chips_;
};

}  // namespace trackform
