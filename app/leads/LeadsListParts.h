#pragma once
// What the leads lists and tabs share: the pull-to-refresh control's texts and the count request
// behind the leads tab's badge.

#include <functional>
#include <memory>

#include "platform/base/json_fwd.h"

namespace ui {
class PullRefreshControl;
class TableView;
}  // namespace ui

namespace leadslist {

// The pull-to-refresh control of `table`, with its three texts; the caller adds its action.
std::shared_ptr<ui::PullRefreshControl> pullRefresh(const std::shared_ptr<ui::TableView>& table);
// Asks the API host's count file (an empty dictionary, signed with option 5); `counted` hears a
// successful answer's result when it is a dictionary with entries. Failures say nothing.
void requestCount(const char* path, const char* file,
                  std::function<void(const base::Json& result)> counted);

}  // namespace leadslist
