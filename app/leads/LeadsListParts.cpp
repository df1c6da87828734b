/*
 * Builds the refresh control the leads lists share and sends their signed count request, whose
 * callback runs just for a usable answer, so callers need no error handling of their own.
 */
#include "app/leads/LeadsListParts.h"

#include "app/core/network/APIHelper.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "platform/base/value.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/table_view.h"

namespace leadslist {

std::shared_ptr<ui::PullRefreshControl> pullRefresh(const std::shared_ptr<ui::TableView>& table) {
  auto control = ui::PullRefreshControl::create(table);
  control->setTitle("下拉即可刷新", ui::PullRefreshState::Pulling);
  control->setTitle("松开立即刷新", ui::PullRefreshState::Ready);
  control->setTitle("正在加载中…", ui::PullRefreshState::Refreshing);
  return control;
}

void requestCount(const char* path, const char* file,
                  std::function<void(const base::Json& result)> counted) {
  TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIHelper::apiHost(), path, file),
      TQAPIHelper::signParams(base::Json::object(), 5), 0,
      [counted](const auto&, const TQResponseModel& envelope, const TQRequestResult&) {
        const auto& result = envelope.result;
        // The type is tested before emptiness, so null, an array or a bare number stops here too.
        // The caller then keeps the count it was showing, since `counted` is not called with a
        // zero.
        if (envelope.returncode != 0 || !result.is_object() || result.empty()) return;
        counted(result);
      },
      [](const auto&, const base::Error&) {});
}

}  // namespace leadslist
