#pragma once
// What the shop's forms share: their head (a hidden status strip over a 64-point head holding the
// top bar, on the forms' grey), the message a refused return code shows, and the toasts they use.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/network/APIHelper.h"
#include "app/uikit/TopBarHeight.h"

struct BaseModel;
struct UserInfoModel;
class TQTopBar;
namespace ui {
class TableView;
class TableViewCallbacks;
class TableViewCell;
class View;
}  // namespace ui

namespace shop_screen {

inline constexpr double kHeadHeight = uikit::kTopBarHeight;
inline constexpr const char* kWorking = "正在操作...";
inline constexpr const char* kServerFailure = "服务器连接失败，请稍后重试";

struct Head {
  std::shared_ptr<ui::View> vStatusBar;
  std::shared_ptr<ui::View> vHead;
  std::shared_ptr<TQTopBar> tbTop;
};

// Paints `screen` in the forms' grey and adds the head; an empty `right` leaves the right button
// without a title. The screen wires the buttons.
Head addHead(ui::View& screen, const std::string& title, const std::string& left,
             const std::string& right = {});

// The forms' list below the head: plain, clear, without lines or indicators of its own, answered
// by `rows`.
std::shared_ptr<ui::TableView> addList(ui::View& screen,
                                       const std::shared_ptr<ui::TableViewCallbacks>& rows);
// A row's line (tag 100), RGB 199 at 0.8, for the caller to place.
void addRowLine(ui::TableViewCell& cell);
// Puts the row's line along the bottom of a 44-point row from `x` to the table's right edge.
void placeRowLine(ui::TableViewCell& cell, double x, double tableWidth);

// The pieces of `text` between the separators, as the phone splits: "" gives one empty piece.
std::vector<std::string> components(const std::string& text, char separator);

// Every `from` in `text` becomes `to`, left to right.
void replaceAll(std::string& text, const std::string& from, const std::string& to);
// Pieces [from, to) joined by ",".
std::string joined(const std::vector<std::string>& pieces, size_t from, size_t to);

// Changes the saved signed-in record and saves it; nothing without one.
void updateUser(const std::function<void(UserInfoModel& user)>& change);

// The fixed message of a non-zero return code; the server's own message is not shown.
std::string returnCodeMessage(long long returncode);

// The error toast for 2 s.
void showError(const std::string& text);
// A failed request's message; a cancelled one only takes the overlay away.
void showFailure(const base::Error& error);
// The blocking "正在操作..." overlay; a tap on it runs `cancel` (none: the tap does nothing).
void showWorking(std::function<void()> cancel);

// Sends a form's request on its client (made on first use; a request still running is cancelled)
// under the blocking overlay, whose tap cancels it. A failure shows its message, a cancel ends
// silently; `answer` hears every answer read as an envelope, an empty or broken body included,
// and hides the overlay or replaces it with its own toast.
void sendWorking(APIHelper::Ptr& helper, const std::function<void(APIHelper&)>& send,
                 std::function<void(const BaseModel& envelope)> answer);

// `path` on the platform's mobile site, over plain http.
std::string mobilePage(const std::string& path);

// The success toast for 2 s.
void showSuccess(const std::string& text);
// A refused answer's message; without one the overlay only goes.
void showRefusal(const std::optional<std::string>& message);
// A failed request's message; a cancelled one, or one without a message, only takes the overlay
// away.
void showFailureOrHide(const base::Error& error);

// The blocking overlay with `text`, whose tap cancels `helper`'s request and hides it.
void showLoadingCancelling(const std::string& text, const APIHelper::Ptr& helper);
// The finish block of a request read as an envelope: a cancel does nothing, another failure shows
// its text; an empty answer only takes the overlay away and a refusal shows its message, each
// then running `refused`; a success runs `succeeded`.
APIHelper::FinishBlock answerEnvelope(std::function<void()> succeeded,
                                      std::function<void()> refused = {});

}  // namespace shop_screen
