#pragma once
// A standalone index bar: a column of titles that lies over a list's whole frame but takes only
// the touches on its strip at the right edge, so the list below keeps every other touch. Its
// data source gives the titles and hears which title a finger touches or slides onto; the list
// itself is not scrolled by the bar (unlike TableViewIndex, which belongs to its table).
//
//   auto bar = ui::IndexBar::create(table->frame());
//   bar->setDataSource(self);  // held weakly
//   bar->setFont(ui::Font::systemFont(12));
//   bar->reloadData();

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/view.h"

namespace ui {

class IndexBar;
class Label;

class IndexBarDataSource {
 public:
  virtual ~IndexBarDataSource() = default;
  virtual std::vector<std::string> indexBarTitles(IndexBar& bar) = 0;
  // A finger went down on, or slid onto, the title at `index`.
  virtual void indexBarDidTouchTitle(IndexBar& bar, const std::string& title, int index) = 0;
};

class IndexBar : public View {
  QV_CLASS(IndexBar, View)

 public:
  static std::shared_ptr<IndexBar> create(const Rect& frame = {}) {
    return makeView<IndexBar>(frame);
  }
  void initWithFrame(const Rect& frame) override;
  // The width of the touchable strip at the right edge.
  static constexpr double kStripWidth = 20;

  std::shared_ptr<IndexBarDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::shared_ptr<IndexBarDataSource> dataSource);
  // Asks the data source for the titles again.
  void reloadData();
  const std::vector<std::string>& titles() const { return titles_; }

  const Font& font() const { return font_; }
  void setFont(const Font& font);
  const Color& fontColor() const { return fontColor_; }
  void setFontColor(const Color& color);

  // The strip's rectangle, in the bar's coordinates.
  Rect stripFrame() const;
  // The title's index under a point in the bar's coordinates (the nearest title above or below
  // the column); -1 without titles.
  int indexAtPoint(const Point& point) const;

  bool pointInside(const Point& point, const Event* event) const override;

 protected:
  void layoutSubviews() override;
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet&, const Event&) override { lastIndex_ = -1; }
  void touchesCancelled(const TouchSet&, const Event&) override { lastIndex_ = -1; }

 private:
  double lineHeight() const;
  double columnTop() const;
  void touched(const TouchSet& touches);

  std::weak_ptr<IndexBarDataSource> dataSource_;
  std::vector<std::string> titles_;
  std::vector<std::shared_ptr<Label>> labels_;
  Font font_ = Font::boldSystemFont(10);
  Color fontColor_ = Color::black();
  int lastIndex_ = -1;
};

}  // namespace ui
