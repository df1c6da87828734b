/*
 * Draws single day cells and builds a month's grid out of them. Creating a month view splits its
 * width into seven columns, then walks the days through the calendar, making each cell with the
 * supplied factory and filing it under a numeric day key. Lookups and selection updates later work
 * on that map. A selection change goes from the range to a state per cell, and the cell redraws
 * itself from that state.
 */
#include "app/uikit/OstreldaMonthView.h"

#include <cmath>
#include <tuple>

#include "app/core/util/StringUtil.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"

QV_REGISTER_CLASS(OstreldaDayView)
QV_REGISTER_CLASS(OstreldaMonthView)

// ---- The day cell ----

void OstreldaDayView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
}

void OstreldaDayView::setDay(const OstreldaDay& day) {
  calendar_ = day.calendar;
  date_ = day.date();
  // The components cached for the previous day must go, or day() would keep returning them.
  day_.reset();
  labelText_ = std::to_string(day.day);
}

const OstreldaDay& OstreldaDayView::day() const {
  // Worked out on the first read after setDay and kept; the returned reference points into this
  // cell.
  if (!day_) day_ = OstreldaDay::dayWithCalendar(date_, calendar_);
  return *day_;
}

void OstreldaDayView::setSelectionState(int state) {
  selectionState_ = state;
  setNeedsDisplay();
}

void OstreldaDayView::setInCurrentMonth(bool inCurrentMonth) {
  inCurrentMonth_ = inCurrentMonth;
  setNeedsDisplay();
}

void OstreldaDayView::drawRect(const ui::Rect&) {
  if (className() != std::string_view(kClassName)) return;
  // The background goes first, since it would paint over the line and the number.
  drawBackground();
  drawBorders();
  drawDayNumber();
}

void OstreldaDayView::drawBackground() {
  auto* context = ui::GraphicsContext::current();
  const ui::Rect b = bounds();
  if (selectionState_ == kNone) {
    context->setFillColor(ui::Color::white());
    context->fillRect(b);
    return;
  }
  static constexpr const char* kTiles[] = {"kal_tile_selected@2x", "kal_tile_range_left@2x",
                                           "kal_tile_range@2x", "kal_tile_range_right@2x"};
  // The tiles follow the order of the selection states from kSingle on, so state 1 takes index 0
  // and kLast, 4, takes index 3; kNone has already returned.
  auto image = ui::Image::named(kTiles[selectionState_ - 1]);
  if (!image) return;
  const ui::Size size = image->size();
  const double capX = std::floor(size.width / 2), capY = std::floor(size.height / 2);
  auto stretched = image->resizable({capY, capX, capY, capX});
  // The tile fills the cell's width but keeps its own height, centred: 40 points high in a cell of
  // 44, it starts at y 2.
  context->drawImage(*stretched, {0, (b.height() - size.height) / 2, b.width(), size.height});
}

void OstreldaDayView::drawBorders() {
  auto* context = ui::GraphicsContext::current();
  const double grey = inCurrentMonth_ ? 205 : 185;
  context->setStrokeColor(ui::Color::fromRGB(grey, grey, grey));
  context->setLineWidth(1);
  context->beginPath();
  // One line along the top edge only.
  context->moveTo({bounds().width(), 0});
  context->lineTo({0, 0});
  context->strokePath();
}

void OstreldaDayView::drawDayNumber() {
  const ui::Font font = ui::Font::systemFont(18);
  const ui::Size size = StringUtil::sizeWithFontEX(labelText_, font);
  const ui::Rect b = bounds();
  const ui::Point at{std::ceil(b.width() / 2 - size.width / 2),
                     std::ceil(b.height() / 2 - size.height / 2)};
  ui::Color color = ui::Color::white();
  if (selectionState_ == kNone) {
    color = inCurrentMonth_ ? ui::Color::fromRGB(66, 66, 66) : ui::Color::fromRGB(200, 200, 200);
  }
  ui::TextAttributes attributes;
  attributes.font = font;
  attributes.foregroundColor = color;
  ui::GraphicsContext::current()->drawText(labelText_, at, attributes);
}

// ---- The month grid ----

std::shared_ptr<OstreldaMonthView> OstreldaMonthView::create(const OstreldaDay& month, double width,
                                                             DayViewFactory dayViewClass,
                                                             double dayViewHeight) {
  auto view = ui::makeView<OstreldaMonthView>(ui::Rect{0, 0, width, dayViewHeight});
  view->month_ = month;
  view->dayViewClass_ = std::move(dayViewClass);
  view->dayViewHeight_ = dayViewHeight;
  view->setOpaque(false);
  // Comes last because it reads the month, the factory and the cell height set above, and the
  // width from the frame; it then replaces the provisional frame with the grid's real size.
  view->createDayViews();
  return view;
}

std::vector<double> OstreldaMonthView::calculateColumnWidthsForColumnCount(int count) const {
  // Month views of one width share their widths for the life of the process.
  static std::map<std::tuple<int, double>, std::vector<double>> cache;
  const double width = bounds().width();
  auto& widths = cache[{count, width}];
  if (!widths.empty() || count <= 0) return widths;
  // Width 320 in 7 columns gives base 45 and remainder 5, so the first five columns get 46 and the
  // last two 45. With 320.5 the half point left over goes to no column.
  const double base = std::floor(float(width) / float(count));
  double remainder = width - count * base;
  const double extra = remainder > count ? std::ceil(remainder / count) : 1;
  widths.assign(size_t(count), base);
  // The extra goes to the first columns only while a whole point is left to give.
  for (auto& column : widths) {
    if (remainder < 1) break;
    column += extra;
    remainder -= extra;
  }
  return widths;
}

int OstreldaMonthView::dayViewKeyForDay(const OstreldaDay& day) {
  // 9 March 2024 becomes 20240309; two digits each for month and day make the keys sort by date.
  return (day.year * 100 + day.month) * 100 + day.day;
}

void OstreldaMonthView::createDayViews() {
  OstreldaDay first = month_;
  first.day = 1;
  OstreldaDay running = OstreldaDay::dayWithCalendar(first.date(), month_.calendar);
  const int days = month_.calendar.daysInMonth(running.date());
  int column = running.weekday - month_.calendar.firstWeekday();
  // With a first weekday of 2, a month starting on weekday 1 gives -1, which becomes column 6, the
  // last one.
  if (column < 0) column += 7;
  const std::vector<double> widths = calculateColumnWidthsForColumnCount(7);
  double x = 0, y = 0;
  for (int i = 0; i < column; ++i) x += widths[size_t(i)];
  int dayNumber = 1;
  while (dayNumber <= days) {
    // Each row runs to column 6 even after the last day, but makes no more cells. A month of 31
    // days starting in column 6 takes six rows: 1 day, four full weeks, then 2 days.
    for (; column <= 6; ++column) {
      if (dayNumber <= days) {
        auto cell = dayViewClass_({x, y, widths[size_t(column)], dayViewHeight_});
        cell->setDay(running);
        cell->setPositionInWeek(column == 0 ? 0 : column == 6 ? 2 : 1);
        dayViews_[dayViewKeyForDay(running)] = cell;
        addSubview(cell);
      }
      running = OstreldaDay::dayWithCalendar(month_.calendar.addingDays(running.date(), 1),
                                             month_.calendar);
      ++dayNumber;
      x += widths[size_t(column)];
    }
    x = 0;
    y += dayViewHeight_;
    column = 0;
  }
  double total = 0;
  for (double w : widths) total += w;
  // y has grown by one cell height per row, so it is now the grid's full height.
  setFrame({0, 0, total, y});
}

std::vector<std::shared_ptr<OstreldaDayView>> OstreldaMonthView::dayViews() const {
  std::vector<std::shared_ptr<OstreldaDayView>> cells;
  for (auto& [key, cell] : dayViews_) cells.push_back(cell);
  return cells;
}

std::shared_ptr<OstreldaDayView> OstreldaMonthView::dayViewForDay(const OstreldaDay& day) const {
  // Read back from its date, so that a day given with fields past their range (the 32nd) finds the
  // day they carry over to.
  auto found =
      dayViews_.find(dayViewKeyForDay(OstreldaDay::dayWithCalendar(day.date(), day.calendar)));
  return found == dayViews_.end() ? nullptr : found->second;
}

void OstreldaMonthView::updateDaySelectionStatesForRange(const OstreldaRange* range) {
  for (auto& [key, cell] : dayViews_) {
    int state = OstreldaDayView::kNone;
    // A null range leaves every cell at kNone, which clears the selection.
    if (range && range->containsDate(cell->dayAsDate())) {
      const bool start = range->startDay() == cell->day(), end = range->endDay() == cell->day();
      state = start && end ? OstreldaDayView::kSingle
              : start      ? OstreldaDayView::kFirst
              : end        ? OstreldaDayView::kLast
                           : OstreldaDayView::kInner;
    }
    // setSelectionState asks for a redraw, so cells whose state stays the same are passed over.
    if (cell->selectionState() != state) cell->setSelectionState(state);
  }
}
