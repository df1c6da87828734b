#pragma once
// What the own car lists by status and the own-car keyword search share: the paging of a list
// answer, the table's parts (card cells, the gaps, the loading-more footer, the pull-to-refresh
// titles, the empty state by failure) and the pieces of a car operation (reading its answer, the
// republish check, the take-down confirmation, the share, opening a screen of another subsystem by
// name).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "platform/base/json_fwd.h"
#include "platform/base/object.h"
#include "platform/ui/geometry.h"

class TQLoadingView;
struct TQCarInfoEditModel;
namespace base {
struct Error;
}
namespace ui {
class AlertViewDelegate;
class PullRefreshControl;
class TableView;
class TableViewCallbacks;
class View;
}  // namespace ui

namespace own_cars {

using Cars = std::vector<std::shared_ptr<TQCarInfoEditModel>>;

inline constexpr long kPageSize = 20;
inline constexpr double kCardGap = 8;

// The pages of a server list. The next page is asked for while there is one, whatever the row
// count (cars that left the list would otherwise put later pages out of reach); a failed page is
// asked for again, but only after the user scrolled, since the last card shows again with every
// reload.
struct Paging {
  unsigned long pageIndex = 1;
  unsigned long maxPageCount = 0;
  bool failed = false;

  // Before a request: page 1 forgets an earlier failure.
  void willAsk();
  // The card of car `index` of `count` shows; `loadingMore` while the footer shows already. True
  // when the next page is to be asked for: the page has grown.
  bool nextPageAt(std::size_t index, std::size_t count, bool loadingMore);
  void stepBack();
  void userScrolled() { failed = false; }
  // A successful answer's `result`: its page count, and its cars in place of `cars` on page 1,
  // after them on later pages.
  void read(const base::Json& result, Cars& cars);
};

// After a list answer: the loading view hides while there are cars; without cars it shows why,
// by the failure `error` (load failed, no network), or no results.
void showLoadedState(TQLoadingView& loading, bool empty, const std::optional<base::Error>& error);
// A tap on the loading view: a failure turns to loading and answers true (ask again); the
// no-results state stays.
bool reloadAfterTap(TQLoadingView& loading);

// The gap under a card: the screen's grey edged by two lines, or one line in the sold list.
double gapHeight(unsigned style);
std::shared_ptr<ui::View> makeGapView(double width, unsigned style);
// The pull-to-refresh control on the table, with its titles, running `refresh` when released.
std::shared_ptr<ui::PullRefreshControl> makePullRefresh(const std::shared_ptr<ui::TableView>& table,
                                                        std::function<void()> refresh);
// A reused "CaseCell" card of the style, or a new one as wide as the table.
std::shared_ptr<TQCarSourceViewCell> dequeueCarCell(ui::TableView& table, unsigned style);
// The card table over `cars`, a section a car with its gap, filled by `rows` (which its owner
// keeps with `cars` and `paging`): the owner adds the cells, the taps and when to page. A scroll
// by the user lets a failed page be asked for again.
std::shared_ptr<ui::TableView> makeCarTable(const ui::Rect& frame, unsigned style, const Cars& cars,
                                            Paging& paging, ui::TableViewCallbacks& rows);

// The operations a card reports, run by the list or the search that shows it.
class CardOperations : public TQCarSourceViewCellDelegate {
 public:
  virtual void setSoldCar(const std::shared_ptr<TQCarInfoEditModel>& car) = 0;
  virtual void rePublishCar(const std::shared_ptr<TQCarInfoEditModel>& car) = 0;
  virtual void setLocalRecommendWithCarInfo(const std::shared_ptr<TQCarInfoEditModel>& car) = 0;
  virtual void shareCarSource(const std::shared_ptr<TQCarInfoEditModel>& car) = 0;
  virtual void operateCarSource(const std::shared_ptr<TQCarInfoEditModel>& car) = 0;
  // 1990, 1993, 1996, 1997 and 1998 run their operation; other codes nothing.
  void carSourceViewCell(TQCarSourceViewCell& cell, unsigned operation,
                         const std::shared_ptr<TQCarInfoEditModel>& carInfo) final;
};

// `helper` cancelled without an answer, or made; then sends operation 1991, 1993 or 1995 (a
// take-down: type "10") for the car, answered to `finished`.
void sendOperation(std::shared_ptr<APIHelper>& helper, unsigned operation,
                   const TQCarInfoEditModel& car, APIHelper::FinishBlock finished);

// Cars are the same by id, compared as decimals: drafts carry fractions.
bool sameCar(const TQCarInfoEditModel& a, const TQCarInfoEditModel& b);
std::optional<std::size_t> indexOfCar(const Cars& cars, const TQCarInfoEditModel& car);

// The saved counters of the signed-in dealer for a car that left the list of `style` by
// `operation` (TQCarOperateType, or 1991 for a deletion or a finished form).
void moveCounters(unsigned style, unsigned operation);
void postRefreshCarStatus(int style);

// The envelope of an operation's answer; none when there is nothing more to do: a failure
// (shown with its message, or the toast hidden for a cancelled one) or an empty answer (the
// toast hidden).
std::optional<BaseModel> operationAnswer(const std::shared_ptr<APIHelper>& helper,
                                         const std::optional<base::Error>& error);
// Shows `message` for 2 s with the success or the error icon; hides the toast when it is empty.
void showOperationMessage(const std::string& message, bool success);

// Asks whether the car may go back on sale through the republish screen. A usable answer calls
// `checked` with "ispassed"; otherwise the server's message shows, or the toast hides.
void checkRepublish(const TQCarInfoEditModel& car, std::function<void(bool passed)> checked);

// The take-down confirmation "提醒" for the car, answered to `delegate`.
void confirmTakeDown(const TQCarInfoEditModel& car,
                     const std::shared_ptr<ui::AlertViewDelegate>& delegate);

// Opens the share panel with the car's share by the signed-in dealer; answers the helper to keep
// while the panel is in use, none without a dealer or a share panel.
std::shared_ptr<base::Object> shareCar(const TQCarInfoEditModel& car);

// Opens the screen of another subsystem registered as `screenName` from the right on the
// navigator with `frame`, the car under `carKey`, the `arguments` and, when given, `delegate`.
// Nothing while that screen has not landed.
void openByName(const char* screenName, const ui::Rect& frame, const char* carKey,
                const std::shared_ptr<TQCarInfoEditModel>& car, const base::Json& arguments,
                const std::weak_ptr<base::Object>& delegate = {});

}  // namespace own_cars
