/*
 * Wraps one request's life for the screens: reuse readies the helper, showBlockingLoading covers
 * the screen while it runs, and read turns its outcome into an envelope or a message. The overlay
 * and the messages go through the same toast view, so an outcome without a message has to hide the
 * overlay explicitly.
 */
#include "app/buying/AttentionRequests.h"

#include "app/core/network/APIHelper.h"
#include "app/core/network/RequestFailure.h"
#include "app/uikit/AMToastView.h"
#include "platform/ui/image.h"

namespace attention_requests {

std::shared_ptr<APIHelper> reuse(std::shared_ptr<APIHelper>& helper) {
  if (helper)
    helper->cancel();
  else
    helper = APIHelper::create();
  return helper;
}

void showBlockingLoading(const std::string& text, const std::shared_ptr<APIHelper>& helper) {
  // The overlay's tap block holds the helper weakly, so a waiting overlay does not keep a request
  // alive that its owner has dropped.
  std::weak_ptr<APIHelper> weak = helper;
  AMToastView::toastView(true)->showLoading(text, [weak] {
    if (auto request = weak.lock()) request->cancel();
    AMToastView::toastView()->hide();
  });
}

void toast(const std::string& message, bool success) {
  AMToastView::toastView()->showMessage(
      message,
      ui::Image::named(success ? AMToastView::kSuccessIconName : AMToastView::kErrorIconName), 2);
}

std::optional<BaseModel> read(const APIHelper& helper, const std::optional<base::Error>& error) {
  if (error) {
    if (error->code != RequestFailure::kCancelled) toast(error->domain, false);
    return std::nullopt;
  }
  if (helper.data().empty()) {
    AMToastView::toastView()->hide();
    return std::nullopt;
  }
  BaseModel envelope = BaseModel::initWithData(helper.data());
  if (envelope.returncode == 0) return envelope;
  if (envelope.message && !envelope.message->empty())
    toast(*envelope.message, false);
  else
    AMToastView::toastView()->hide();
  return std::nullopt;
}

}  // namespace attention_requests
