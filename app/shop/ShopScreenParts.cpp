/*
 * Gives the shop's screens their common frame, small text helpers and the handling of a request
 * from its loading overlay to its outcome. The overlay is shared state: loading, messages and
 * hiding all go through AMToastView::toastView(), so whoever ends a request must replace or hide
 * it. sendWorking passes on a parsed envelope whatever its code, while answerEnvelope builds a
 * finish block that sorts refusals from successes itself.
 */
#include "app/shop/ShopScreenParts.h"

#include "app/core/network/APIServers.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/session/UserInfoModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/image.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"
#include "platform/ui/table_view_cell.h"

namespace shop_screen {


Head addHead(ui::View& screen, const std::string& title, const std::string& left,
             const std::string& right) {
  const double width = screen.bounds().width();
  screen.setClipsToBounds(true);
  screen.setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  Head head;
  // Shares the top 20 points with the head and is added first, so the head lies over it.
  head.vStatusBar = ui::View::create({0, 0, width, 20});
  head.vStatusBar->setBackgroundColor(ui::Color::fromRGB(11, 149, 255).withAlpha(0.9));
  head.vStatusBar->setHidden(true);
  screen.addSubview(head.vStatusBar);
  head.vHead = ui::View::create({0, 0, width, kHeadHeight});
  screen.addSubview(head.vHead);
  head.tbTop = TQTopBar::create({0, 0, width, kHeadHeight});
  head.tbTop->btnTitle()->setTitle(title, ui::ControlState::Normal);
  head.tbTop->setLetfTitle(left);
  if (!right.empty()) head.tbTop->setRightTitle(right);
  head.vHead->addSubview(head.tbTop);
  return head;
}

// The frame is worked out once from the screen's bounds, so the screen needs its size before this
// call. A screen 568 high gets a list of 568 - kHeadHeight.
std::shared_ptr<ui::TableView> addList(ui::View& screen,
                                       const std::shared_ptr<ui::TableViewCallbacks>& rows) {
  auto list = ui::TableView::create(
      {0, kHeadHeight, screen.bounds().width(), screen.bounds().height() - kHeadHeight},
      ui::TableViewStyle::Plain);
  list->setBackgroundColor(ui::Color::clear());
  list->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  list->setShowsVerticalScrollIndicator(false);
  list->setShowsHorizontalScrollIndicator(false);
  list->setDataSource(rows);
  list->setDelegate(rows);
  screen.addSubview(list);
  return list;
}

namespace {
// Links the two functions below: placeRowLine finds the line by this tag, so addRowLine must have
// run on the cell first.
constexpr int kRowLineTag = 100;
}  // namespace

void addRowLine(ui::TableViewCell& cell) {
  auto line =
      ViewUtil::initLineWithFrame<ui::View>({}, ui::Color::fromRGB(199, 199, 199).withAlpha(0.8));
  line->setTag(kRowLineTag);
  cell.contentView()->addSubview(line);
}

void placeRowLine(ui::TableViewCell& cell, double x, double tableWidth) {
  // The line ends at 43.5 + 0.5 = 44 and reaches the table's right edge: x 15 in a table 320 wide
  // gives a width of 305.
  cell.viewWithTag(kRowLineTag)->setFrame({x, 43.5, tableWidth - x, 0.5});
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b". An empty text gives one empty piece, so the
// result always has at least one element.
std::vector<std::string> components(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos;
       at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// The search resumes behind the inserted text, so a `to` that contains `from` can't loop. It is a
// single pass: replacing ",," by "," turns ",,," into ",,". `from` must not be empty, as an empty
// one matches at every position.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Takes the half-open range from `from` up to, but not including, `to`, which must not exceed the
// number of pieces. For "a", "b", "c" with 1 and 3 the result is "b,c"; an empty range gives an
// empty text.
std::string joined(const std::vector<std::string>& pieces, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to; ++i) text += (i == from ? "" : ",") + pieces[i];
  return text;
}

// `change` edits the loaded model and the save follows it, so callers need not save. Without a
// stored user it isn't called.
void updateUser(const std::function<void(UserInfoModel& user)>& change) {
  auto user = UserInfoModel::loadModel();
  if (!user) return;
  change(*user);
  UserInfoModel::saveModel(user);
}

// Unlisted codes, 0 included, get the general failure text, so this is for refused answers only.
std::string returnCodeMessage(long long returncode) {
  switch (returncode) {
    case 2049010: return "操作失败，请稍后尝试";
    case 2049011: return "该信息已删除，无法操作";
    case 2049012:
    case 2049013: return "该车为已售车源，无法操作";
    case 2049014: return "该车为审核中车源，无法操作";
    case 2049015: return "该车为审核未通过车源，无法操作";
    case 2049020: return "没有操作权限或信息已删除，无法操作";
    default: return kServerFailure;
  }
}

void showError(const std::string& text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kErrorIconName), 2);
}

void showFailure(const base::Error& error) {
  if (error.code == RequestFailure::kCancelled) {
    AMToastView::toastView()->hide();
  } else {
    showError(error.domain);
  }
}

void showWorking(std::function<void()> cancel) {
  // An empty `cancel` is swapped for one that does nothing, so the overlay always gets something
  // it can call.
  AMToastView::toastView(true)->showLoading(kWorking, cancel ? std::move(cancel) : [] {});
}

// The previous request is cancelled before the new finish block is set, and the block is in place
// before `send` starts the next one. `answer` also receives refusals, so it must check the
// returncode and end the overlay itself.
void sendWorking(APIHelper::Ptr& helper, const std::function<void(APIHelper&)>& send,
                 std::function<void(const BaseModel& envelope)> answer) {
  if (!helper) helper = APIHelper::create();
  helper->cancel(false);
  showLoadingCancelling(kWorking, helper);
  helper->setFinishBlock([answer = std::move(answer)](const APIHelper::Ptr& done,
                                                      const std::optional<base::Error>& error) {
    if (error) {
      showFailure(*error);
    } else {
      answer(BaseModel::initWithData(done->data()));
    }
  });
  send(*helper);
}

// Keeps only the host of the configured address, with or without a scheme in front. If no slash
// follows the host, the oversized length is cut off by substr at the end of the text. `path` must
// bring its own leading slash.
std::string mobilePage(const std::string& path) {
  const std::string address = APIServers::address(APIServers::kMobilePages);
  const size_t scheme = address.find("://");
  const size_t from = scheme == std::string::npos ? 0 : scheme + 3;
  return "http://" + address.substr(from, address.find('/', from) - from) + path;
}

void showSuccess(const std::string& text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kSuccessIconName), 2);
}

void showRefusal(const std::optional<std::string>& message) {
  if (message && !message->empty()) {
    showError(*message);
  } else {
    AMToastView::toastView()->hide();
  }
}

void showFailureOrHide(const base::Error& error) {
  if (error.domain.empty()) {
    AMToastView::toastView()->hide();
  } else {
    showFailure(error);
  }
}

void showLoadingCancelling(const std::string& text, const APIHelper::Ptr& helper) {
  // The overlay holds the helper weakly and hides even if the helper has gone.
  AMToastView::toastView(true)->showLoading(text, [weak = std::weak_ptr<APIHelper>(helper)] {
    if (auto running = weak.lock()) running->cancel(false);
    AMToastView::toastView()->hide();
  });
}

APIHelper::FinishBlock answerEnvelope(std::function<void()> succeeded,
                                      std::function<void()> refused) {
  return [succeeded = std::move(succeeded), refused = std::move(refused)](
             const APIHelper::Ptr& done, const std::optional<base::Error>& error) {
    if (error) {
      // A cancelled request shows nothing here, as the overlay's own tap handler already hides it.
      // Errors return without calling `refused`, which is kept for empty answers and non-zero
      // codes.
      if (error->code != RequestFailure::kCancelled) showError(error->domain);
      return;
    }
    if (done->data().empty()) {
      AMToastView::toastView()->hide();
    } else if (auto envelope = BaseModel::initWithData(done->data()); envelope.returncode != 0) {
      showRefusal(envelope.message);
    } else {
      // The overlay is still showing at this point, so `succeeded` has to replace or hide it.
      succeeded();
      return;
    }
    if (refused) refused();
  };
}

}  // namespace shop_screen
