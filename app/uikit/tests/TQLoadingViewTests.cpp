// The car lists' loading view: its states by status, the table behind them, and what leaves the
// view alone.

#include <gtest/gtest.h>

#include "app/uikit/TQLoadingModel.h"
#include "app/uikit/TQLoadingView.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"

namespace {

// Moves a loading view through its statuses and reads back its hidden state, title, picture,
// spinner and reload flag. Title and picture come from a status table that is consulted when
// setStatus runs, so each test changes the status or the table and then compares the label. The
// spinner counts as turning while the image view's layer holds the animation under the view's key.
bool spinning(TQLoadingView& view) {
  return view.imageView()->layer()->animationForKey(KZLoadingView::kAnimationKey) != nullptr;
}

TEST(TQLoadingViewTest, EachStatusShowsItsPictureTextAndSpinner) {
  struct Case {
    uint64_t status;
    bool hidden;
    std::optional<std::string> text;
    const char* picture;
    bool spins;
  };
  const Case cases[] = {
      {0, false, "努力加载中...", "network_loading", true},
      {2, false, "加载失败，点击屏幕重试", "network_refresh", false},
      {3, false, "当前网络不可用,点击屏幕重试", "network_refresh", false},
      {4, false, "没有查到相关的结果", nullptr, false},
  };
  auto view = TQLoadingView::create({0, 0, 375, 500});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Finishing first hides the view, so the next check proves that this status brought it back.
    view->setStatus(TQLoadingView::kStatusFinished);
    EXPECT_TRUE(view->isHidden());
    view->setStatus(c.status);
    EXPECT_EQ(view->isHidden(), c.hidden);
    EXPECT_EQ(view->titleLabel()->text(), c.text);
    EXPECT_EQ(view->image(), c.picture ? ui::Image::named(c.picture) : nullptr);
    EXPECT_EQ(spinning(*view), c.spins);
    // Reload is offered exactly where nothing spins: status 0 refuses it, while status 4 allows it
    // even without a picture.
    EXPECT_EQ(view->enableReload(), !c.spins);
  }
}

TEST(TQLoadingViewTest, AnUnknownStatusShowsTheViewAndChangesNothingElse) {
  auto view = TQLoadingView::create({0, 0, 375, 500});
  view->setStatus(TQLoadingView::kStatusFinished);
  view->setStatus(7);
  EXPECT_FALSE(view->isHidden());
  // The text of status 0 is still in the label, although 7 is stored as the status.
  EXPECT_EQ(view->titleLabel()->text(), "努力加载中...");
  EXPECT_EQ(view->status(), 7u);
}

TEST(TQLoadingViewTest, ANewRowShowsAtTheNextStatusChange) {
  auto view = TQLoadingView::create({0, 0, 375, 500}, std::nullopt, nullptr,
                                    TQLoadingView::kStatusNoResult);
  // Only the table changes here. The label follows at the next setStatus, even though that call
  // repeats the status the view already has.
  view->setTitleForLoadingStatus("没有符合条件的车源", TQLoadingView::kStatusNoResult);
  EXPECT_EQ(view->titleLabel()->text(), "没有查到相关的结果");
  EXPECT_EQ(view->getImageForLoadingStatus(TQLoadingView::kStatusNoResult), nullptr);
  view->setStatus(TQLoadingView::kStatusNoResult);
  EXPECT_EQ(view->titleLabel()->text(), "没有符合条件的车源");
  EXPECT_EQ(view->getTitleForLoadingStatus(9), std::nullopt);

  // Without a table the status only shows the view.
  view->setArrStatusModel({});
  view->setStatus(TQLoadingView::kStatusFailed);
  EXPECT_EQ(view->titleLabel()->text(), "没有符合条件的车源");
}

}  // namespace
