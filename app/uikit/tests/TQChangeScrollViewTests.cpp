// Turning a page by over-pulling: the rings fill with the pull, letting go far enough turns, the
// hints sit beside or instead of their rings, and without turning only scroll reports pass.

#include <gtest/gtest.h>

#include <cmath>

#include "app/uikit/TQChangeScrollView.h"
#include "platform/ui/bezier_path.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"

namespace {

class ChangeScrollListener : public TQChangeScrollViewDelegate {
 public:
  std::vector<std::string> log;
  void TQChangeScrollViewDidScroll(TQChangeScrollView&) override { log.push_back("scroll"); }
  void TQChangeScrollViewDidEndDragging(TQChangeScrollView&, bool) override {
    log.push_back("endDragging");
  }
  void TQChangeScrollViewDidPull(TQChangeScrollView&, int type) override {
    log.push_back("pull " + std::to_string(type));
  }
};

struct Detail {
  std::shared_ptr<TQChangeScrollView> view;
  std::shared_ptr<ChangeScrollListener> listener = std::make_shared<ChangeScrollListener>();
  explicit Detail(bool turning) {
    view = TQChangeScrollView::create({0, 0, 375, 600}, turning);
    view->setContentSize({375, 800});
    view->setDelegateChange(listener);
  }
  void letGoAt(double y) {
    listener->log.clear();
    view->setContentOffset({0, y});
    view->scrollViewDidEndDragging(*view, false);
  }
};

// The arc's end angle, or nothing for an empty path.
std::optional<std::pair<double, double>> arcOf(const ui::ShapeLayer& layer) {
  if (!layer.path() || layer.path()->elements().empty()) return std::nullopt;
  for (const auto& element : layer.path()->elements()) {
    if (element.radius > 0) return std::make_pair(element.startAngle, element.endAngle);
  }
  return std::nullopt;
}

TEST(TQChangeScrollViewTest, TheTopRingFillsWithThePullDown) {
  Detail detail(true);
  detail.view->setContentOffset({0, -45});
  auto arc = arcOf(*detail.view->layerTop());
  ASSERT_TRUE(arc);
  EXPECT_DOUBLE_EQ(arc->first, M_PI / 2);
  EXPECT_DOUBLE_EQ(arc->second, 1.25 * M_PI);
  // A pull of 33 points is below where the ring starts: an empty arc.
  detail.view->setContentOffset({0, -33});
  arc = arcOf(*detail.view->layerTop());
  EXPECT_DOUBLE_EQ(arc->second, arc->first);
  // The bottom ring fills from 1.5π as the pull-up grows; full at 60 points.
  detail.view->setContentOffset({0, 800 - 600 + 60});
  arc = arcOf(*detail.view->layerBottom());
  EXPECT_DOUBLE_EQ(arc->first, 1.5 * M_PI);
  EXPECT_DOUBLE_EQ(arc->second, 3.5 * M_PI);
}

TEST(TQChangeScrollViewTest, LettingGoBeyondSixtyPointsTurns) {
  Detail detail(true);
  struct Case {
    double y;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {-61, {"scroll", "pull 101", "endDragging"}},
      {-59, {"scroll", "endDragging"}},
      {261, {"scroll", "pull 100", "endDragging"}},
      {259, {"scroll", "endDragging"}},
  };
  for (const auto& c : cases) {
    detail.letGoAt(c.y);
    EXPECT_EQ(detail.listener->log, c.log) << c.y;
  }
  // The footer follows the content's end.
  EXPECT_EQ(detail.view->vFooter()->frame().minY(), 800);
  detail.view->setContentSize({375, 1000});
  EXPECT_EQ(detail.view->vFooter()->frame().minY(), 1000);
}

TEST(TQChangeScrollViewTest, HintsSitBesideTheirRingOrCentredWithoutIt) {
  Detail detail(true);
  detail.view->setHeaderText("下拉查看上一辆", true, "上拉查看下一辆", false);
  const auto header = detail.view->labHeader()->frame();
  EXPECT_NEAR(header.midX(), 375.0 / 2, 0.5);
  EXPECT_TRUE(detail.view->vCircleTop()->isHidden());
  EXPECT_EQ(detail.view->labFooter()->frame().minX(), 70);
  EXPECT_EQ(detail.view->labFooter()->text(), "上拉查看下一辆");
}

TEST(TQChangeScrollViewTest, WithoutTurningOnlyScrollReportsPass) {
  Detail detail(false);
  EXPECT_FALSE(detail.view->vHeader());
  detail.view->setHeaderText("x", false, "y", false);
  detail.letGoAt(-100);
  EXPECT_EQ(detail.listener->log, (std::vector<std::string>{"scroll", "endDragging"}));
}

}  // namespace
