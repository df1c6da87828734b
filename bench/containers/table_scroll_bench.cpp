// A 1,000-row table scrolled through 100 screens, frame by frame as a fling moves it (a quarter of
// a screen a frame, down to the end and back up): what a frame costs with the table's layout
// (cells taken back and reused, the new rows filled in and laid out) and with rendering the screen
// as well, against the 16.7 ms a frame may take at 60 frames a second. Two kinds of rows: plain
// text cells, and the application's car cells (a photo with rounded corners, two labels and a
// badge, 100 points high).
//
// Counters: frame_ms is the time of one frame; budget is frame_ms / 16.7; cells_made counts the
// cells the data source had to make (the rest were reused).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/run_loop.h"
#include "platform/ui/badge_view.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/table_view.h"

namespace {

constexpr int kRows = 1000;
constexpr double kScreenHeight = 667;
constexpr int kFramesPerScreen = 4;
constexpr int kScreens = 100;
constexpr double kFrameBudgetMs = 1000.0 / 60;

class TextRows : public ui::TableViewDataSource {
 public:
  int made = 0;
  int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return kRows; }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath p) override {
    auto cell = table.dequeueReusableCell("text");
    if (!cell) {
      cell = ui::TableViewCell::create(ui::TableViewCellStyle::Subtitle, "text");
      ++made;
    }
    cell->textLabel()->setText("2015款 奥迪A6L 35 FSI 舒适型 第" + std::to_string(p.row) + "辆");
    cell->detailTextLabel()->setText("12.8万公里 · 2016年上牌 · 北京");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
};

// A car cell as the listing screens make it: photo at the left with rounded corners, name and
// price, and a badge on the photo.
class CarCell : public ui::TableViewCell {
  QV_CLASS(CarCell, ui::TableViewCell)

 public:
  static std::shared_ptr<CarCell> create() {
    return ui::makeView<CarCell>(kDefaultFrame, ui::TableViewCellStyle::Default, "car");
  }
  using TableViewCell::TableViewCell;

  void initWithFrame(const ui::Rect& frame) override {
    TableViewCell::initWithFrame(frame);
    photo_ = ui::ImageView::create(ui::Rect{12, 10, 107, 80});
    photo_->setContentMode(ui::ContentMode::ScaleAspectFill);
    photo_->setClipsToBounds(true);
    photo_->layer()->setCornerRadius(4);
    contentView()->addSubview(photo_);
    name_ = ui::Label::create({129, 10, 234, 40});
    name_->setFont(ui::Font::systemFont(15));
    name_->setNumberOfLines(2);
    contentView()->addSubview(name_);
    price_ = ui::Label::create({129, 66, 150, 20});
    price_->setFont(ui::Font::boldSystemFont(16));
    price_->setTextColor(ui::Color::fromRGB(255, 74, 74));
    contentView()->addSubview(price_);
    badge_ = ui::BadgeView::create(photo_, ui::BadgeAlignment::TopLeft);
  }

  void show(int row, const std::shared_ptr<ui::Image>& image) {
    photo_->setImage(image);
    name_->setText("2015款 奥迪A6L 35 FSI 舒适型 第" + std::to_string(row) + "辆");
    price_->setText("¥ " + std::to_string(10 + row % 40) + ".8万");
    badge_->setBadgeText(row % 3 == 0 ? std::optional<std::string>("认证") : std::nullopt);
  }

 private:
  std::shared_ptr<ui::ImageView> photo_;
  std::shared_ptr<ui::Label> name_, price_;
  std::shared_ptr<ui::BadgeView> badge_;
};

std::shared_ptr<ui::Image> carPhoto(int seed) {
  ui::Bitmap pixels(320, 240);
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x)
      pixels.setRgba(x, y,
                     {static_cast<std::uint8_t>(x + seed * 40), static_cast<std::uint8_t>(y),
                      static_cast<std::uint8_t>(seed * 29), 255});
  return ui::Image::create(std::move(pixels), 2);
}

class CarRows : public ui::TableViewDataSource {
 public:
  int made = 0;
  CarRows() {
    for (int i = 0; i < 8; ++i) photos_.push_back(carPhoto(i));
  }
  int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return kRows; }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath p) override {
    auto cell = std::dynamic_pointer_cast<CarCell>(table.dequeueReusableCell("car"));
    if (!cell) {
      cell = CarCell::create();
      ++made;
    }
    cell->show(p.row, photos_[static_cast<size_t>(p.row) % photos_.size()]);
    return cell;
  }

 private:
  std::vector<std::shared_ptr<ui::Image>> photos_;
};

template <typename Rows>
void scrollThroughScreens(benchmark::State& state, bool render, double rowHeight) {
  auto rows = std::make_shared<Rows>();
  auto table = ui::TableView::create({0, 0, 375, kScreenHeight});
  table->setDataSource(rows);
  table->setRowHeight(rowHeight);
  table->layoutIfNeeded();
  ui::GraphicsContext context({375, kScreenHeight}, true, 2);
  double step = kScreenHeight / kFramesPerScreen;
  double end = table->maximumContentOffset().y;
  int frames = 0;
  double y = 0, direction = 1;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int frame = 0; frame < kScreens * kFramesPerScreen; ++frame) {
      y += direction * step;
      if (y >= end || y <= 0) {
        y = y >= end ? end : 0;
        direction = -direction;
      }
      table->setContentOffset({0, y});
      // The main loop's layout pass, as the screen gets before each frame.
      base::RunLoop::main().runUntilIdle();
      table->layoutIfNeeded();
      if (render) {
        context.saveGState();
        context.translate(0, -y);
        ui::renderView(*table, context);
        context.restoreGState();
      }
      ++frames;
    }
  }
  double elapsedMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  double frameMs = frames > 0 ? elapsedMs / frames : 0;
  state.counters["frame_ms"] = frameMs;
  state.counters["budget"] = frameMs / kFrameBudgetMs;
  state.counters["cells_made"] = rows->made;
  state.counters["visible_cells"] = double(table->visibleCells().size());
}

void BM_ScrollThousandRowTableLayout(benchmark::State& state) {
  scrollThroughScreens<TextRows>(state, false, 60);
}
BENCHMARK(BM_ScrollThousandRowTableLayout)->Unit(benchmark::kMillisecond);

void BM_ScrollThousandRowTableLayoutAndRender(benchmark::State& state) {
  scrollThroughScreens<TextRows>(state, true, 60);
}
BENCHMARK(BM_ScrollThousandRowTableLayoutAndRender)->Unit(benchmark::kMillisecond);

void BM_ScrollThousandCarCellsLayoutAndRender(benchmark::State& state) {
  scrollThroughScreens<CarRows>(state, true, 100);
}
BENCHMARK(BM_ScrollThousandCarCellsLayoutAndRender)->Unit(benchmark::kMillisecond);

}  // namespace
