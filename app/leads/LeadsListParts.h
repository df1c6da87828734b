#pragma once
// What the leads lists and tabs share: the pull-to-refresh control's texts, the loading footer
// shown while a next page comes, and the count request behind the leads tab's badge.

#include <functional>
#include <memory>

#include "platform/base/json_fwd.h"

namespace ui {
class PullRefreshControl;
class TableView;
class View;
}  // namespace ui

namespace leadslist {

inline constexpr double kLoadMoreHeight = 40;
inline constexpr const char* kLoadMoreText = "正在加载更多…";

// The pull-to-refresh control of `table`, with its three texts; the caller adds its action.
std::shared_ptr<ui::PullRefreshControl> pullRefresh(const std::shared_ptr<ui::TableView>& table);
// "正在加载更多…" with a spinning wheel, `width` wide and kLoadMoreHeight high.
std::shared_ptr<ui::View> loadMoreFooter(double width);
// Asks the API host's count file (an empty dictionary, signed with option 5); `counted` hears a
// successful answer's result when it is a dictionary with entries. Failures say nothing.
void requestCount(const char* path, const char* file,
                  std::function<void(const base::Json& result)> counted);

}  // namespace leadslist
