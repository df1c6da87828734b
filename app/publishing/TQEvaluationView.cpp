/*
 * Collects four answers into one shared evaluation model, checks them and asks the server for a
 * price. The rows write to the model through delegate calls: the mileage as it is typed, date and
 * city from a single wheel told apart by its tag, the car from a picker. onClickEvaluate reads
 * only the model, never the texts on screen, so each handler must keep the two in step. A complete
 * model goes to evaluatePrice, whose finish block leads to finished, and that opens the result
 * page or reports the failure in the toast.
 */
#include "app/publishing/TQEvaluationView.h"

#include <algorithm>
#include <limits>

#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQProvinceModel.h"
#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/util/CoreHelpers.h"
#include "app/core/util/StringUtil.h"
#include "app/publishing/TQEvaluationDetailView.h"
#include "app/publishing/TQEvaluationPriceModel.h"
#include "app/records/TQEvaluationModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/calendar.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQEvaluationView)

namespace {

constexpr double kFormBarHeight = 64;
constexpr double kFormHintHeight = 50;
constexpr double kFormRowHeight = 40;
constexpr double kFormRowGap = 7;
// Matches the width of the title labels, which are separate views lying over the fields, so that a
// row's text starts to the right of its title.
constexpr double kFormTitleMargin = 75;
constexpr double kFormAnimation = 0.25;
// The form fits a 568-point screen whole; on others the edited row is scrolled to.
constexpr double kFormNoScrollScreenHeight = 568;
// Counted in UTF-16 units, the dot included: "99.99" just fits.
constexpr size_t kFormMileageLimit = 5;
// Exclusive: 99.99 is accepted and 100 is refused.
constexpr double kFormMileageCeiling = 100;
constexpr const char* kFormMileageUnit = "万公里";

void showValuationError(const std::string& message) {
  AMToastView::toastView()->showMessage(message, ui::Image::named(AMToastView::kErrorIconName), 2);
}

// Zero counts as unset just like an absent or null value, so a mileage of 0 is reported as missing
// and an id of 0 never preselects a wheel row.
bool isUnsetNumber(const base::Json& value) {
  return base::isAbsentOrNull(value) || base::doubleValue(value) == 0;
}

// The UTF-16 index of the first `c`, npos without one.
size_t utf16IndexOfChar(const std::string& text, char c) {
  const size_t byte = text.find(c);
  // find gives a byte offset, while the text field's ranges count UTF-16 units. Measuring the text
  // before the match converts one to the other.
  return byte == std::string::npos ? std::string::npos : base::utf16Length(text.substr(0, byte));
}

// Builds the text the field would hold after an edit, because the delegate is asked before the
// change is made. The range is in UTF-16 units and is turned into byte offsets before cutting:
// "12.5" with one unit replaced at 3 by "7" gives "12.7".
std::string textReplacingRange(const std::string& text, ui::Range range,
                               const std::string& replacement) {
  const size_t from = ui::utf8OffsetOfUtf16Index(text, range.location);
  const size_t to = ui::utf8OffsetOfUtf16Index(text, range.end());
  return text.substr(0, from) + replacement + text.substr(to);
}

}  // namespace

TQEvaluationView::~TQEvaluationView() {
  // The helper is made in initWithFrame, so a form destroyed before that call has none.
  if (apiEvaluationHelper_) apiEvaluationHelper_->cancel(false);
  // The toast is shared and not owned by the form, so a loading message left up would outlast it.
  AMToastView::toastView()->hide();
}

void TQEvaluationView::initWithFrame(const ui::Rect& frame) {
  // The base class has to take the frame first, since initView lays everything out from bounds().
  TQView::initWithFrame(frame);
  provinces_ = TQProvinceModel::loadModel();
  mEvaluation_ = std::make_shared<TQEvaluationModel>();
  apiEvaluationHelper_ = APIHelper::create();
  initView();
}

void TQEvaluationView::initView() {
  const double width = bounds().size.width;
  setBackgroundColor(ui::Color::white());
  svMain_ = ui::ScrollView::create(bounds());
  // The scroll view fills the whole form and is added before the top bar, so the rows slide under
  // the bar while the bar itself stays in place.
  addSubview(svMain_);
  creatTopBarView({0, 0, width, kFormBarHeight});

  auto hint = ui::Label::create({0, kFormBarHeight, width, kFormHintHeight});
  hint->setFont(ui::Font::systemFont(12));
  hint->setTextAlignment(ui::TextAlignment::Center);
  hint->setTextColor(kAccent);
  hint->setText("请完整填写信息，以便准确估价");
  svMain_->addSubview(hint);
  // Must run before the wheel is attached below: it fills fields_, and until then field() returns
  // null.
  initCarInfoView(hint->frame().maxY());

  vSelector_ = UISelectorView::create({0, 0, width, kSelectorHeight});
  vSelector_->setBackgroundColor(ui::Color::fromRGB(236, 236, 236));
  vSelector_->setColorSelector(kAccent);
  vSelector_->setColorStateNormal(kTitleGrey);
  vSelector_->setColorStateSelected(ui::Color::white());
  vSelector_->setDelegate(std::static_pointer_cast<TQEvaluationView>(self()));
  // Date and city share this one wheel in place of a keyboard. It is refilled and retagged each
  // time one of the two rows begins editing.
  field(kDateTag)->setInputView(vSelector_);
  field(kCityTag)->setInputView(vSelector_);

  auto image = ui::Image::named("keboard_off_btn");
  const ui::Size size = image ? image->size() : ui::Size{};
  // Starts just below the form's bottom edge and fully transparent; textFieldShouldBeginEditing
  // raises it. The ten extra points widen the tap area and keep the right edge on the form's edge.
  // It belongs to the form, not the scroll view, so scrolling does not move it.
  btnCloseKeyboard_ = ui::Button::create(
      {width - size.width - 10, bounds().size.height, size.width + 10, size.height + 10});
  btnCloseKeyboard_->setImage(image, ui::ControlState::Normal);
  btnCloseKeyboard_->setAlpha(0);
  btnCloseKeyboard_->addTarget(this, &TQEvaluationView::onClickCloseKeyboard,
                               ui::ControlEvent::TouchUpInside);
  addSubview(btnCloseKeyboard_);
}

void TQEvaluationView::creatTopBarView(const ui::Rect& frame) {
  tbTop_ = TQTopBar::create(frame);
  tbTop_->btnTitle()->setTitle("估价", ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  // Only the width changes, which gives the back button a tap area 130 points wide.
  ui::Rect back = tbTop_->btnLeft()->frame();
  back.size.width = 130;
  tbTop_->btnLeft()->setFrame(back);
  tbTop_->btnLeft()->addTarget(this, &TQEvaluationView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);
  AnalyticsStatistics::event("evaluateView");
}

// Lays out the rows from `top` downwards, each 47 points below the last (40 high plus a gap of 7).
// With the 64-point bar and the 50-point hint they start at 114, 161, 208 and 255, and the button
// follows at 302.
void TQEvaluationView::initCarInfoView(double top) {
  const double width = bounds().size.width;
  // The order must follow the tags from kCarTag to kCityTag, because field() and title() find a
  // row by its tag's distance from kCarTag.
  const char* names[] = {"车辆信息：", "上牌日期：", "行驶里程：", "所在城市："};
  auto shared = std::static_pointer_cast<TQEvaluationView>(self());
  double y = top;
  for (int index = 0; index < 4; ++index) {
    auto row = ui::TextField::create({15, y, width - 30, kFormRowHeight});
    row->setTag(kCarTag + index);
    row->layer()->setBorderWidth(1);
    row->layer()->setBorderColor(kBorderGrey);
    row->layer()->setCornerRadius(5);
    row->setFont(ui::Font::boldSystemFont(15));
    row->setLeftView(ui::View::create({0, 0, kFormTitleMargin, kFormRowHeight}));
    row->setLeftViewMode(ui::TextFieldViewMode::Always);
    row->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    row->setDelegate(shared);
    svMain_->addSubview(row);
    fields_.push_back(row);

    auto name = ui::Label::create({20, y, 75, kFormRowHeight});
    // Gives 20001 to 20004, so a title never shares a tag with a field.
    name->setTag(kCarTag + index + kTitleOffset);
    name->setFont(ui::Font::systemFont(14));
    name->setTextAlignment(ui::TextAlignment::Center);
    name->setTextColor(kTitleGrey);
    name->setText(names[index]);
    svMain_->addSubview(name);
    titles_.push_back(name);
    y = row->frame().maxY() + kFormRowGap;
  }

  auto car = field(kCarTag);
  // Covers the car row to the right of its title and catches the taps there. It takes no typing:
  // textViewShouldBeginEditing refuses and opens the picker, and the chosen name is written into
  // this view, not into the field.
  tvCarInfo_ = ui::TextView::create({69, 0, car->bounds().size.width - 69, kFormRowHeight});
  tvCarInfo_->setFont(ui::Font::boldSystemFont(15));
  tvCarInfo_->setScrollEnabled(false);
  tvCarInfo_->setExclusiveTouch(true);
  tvCarInfo_->setBackgroundColor(ui::Color::clear());
  tvCarInfo_->setDelegate(shared);
  car->addSubview(tvCarInfo_);

  field(kMileageTag)->setKeyboardType(ui::KeyboardType::DecimalPad);
  auto unit =
      ui::Label::create({width - 90, field(kMileageTag)->frame().origin.y, 60, kFormRowHeight});
  unit->setFont(ui::Font::systemFont(14));
  unit->setTextAlignment(ui::TextAlignment::Right);
  unit->setTextColor(kTitleGrey);
  unit->setText(kFormMileageUnit);
  svMain_->addSubview(unit);

  btnEvaluate_ = ui::Button::create({15, y, width - 30, kFormRowHeight});
  btnEvaluate_->setTitle("开始估价", ui::ControlState::Normal);
  btnEvaluate_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  btnEvaluate_->titleLabel()->setFont(ui::Font::systemFont(16));
  // The three backgrounds are plain colour images made at the button's own size, one per control
  // state.
  const ui::Size size{width - 30, kFormRowHeight};
  btnEvaluate_->setBackgroundImage(
      core_helpers::imageWithColor(ui::Color::fromRGB(83, 215, 105), size),
      ui::ControlState::Normal);
  btnEvaluate_->setBackgroundImage(
      core_helpers::imageWithColor(ui::Color::fromRGB(76, 217, 100), size),
      ui::ControlState::Highlighted);
  btnEvaluate_->setBackgroundImage(
      core_helpers::imageWithColor(ui::Color::fromRGB(220, 220, 220), size),
      ui::ControlState::Disabled);
  btnEvaluate_->layer()->setCornerRadius(5);
  // Without clipping, the background images would cover the rounded corners.
  btnEvaluate_->setClipsToBounds(true);
  btnEvaluate_->addTarget(this, &TQEvaluationView::onClickEvaluate,
                          ui::ControlEvent::TouchUpInside);
  svMain_->addSubview(btnEvaluate_);
}

// Turns a tag into an index, 10003 into 2 for example, and returns null for a tag outside the
// rows.
std::shared_ptr<ui::TextField> TQEvaluationView::field(int tag) const {
  const int index = tag - kCarTag;
  return index >= 0 && index < int(fields_.size()) ? fields_[size_t(index)] : nullptr;
}

std::shared_ptr<ui::Label> TQEvaluationView::title(int fieldTag) const {
  const int index = fieldTag - kCarTag;
  return index >= 0 && index < int(titles_.size()) ? titles_[size_t(index)] : nullptr;
}

// ---- Rows

std::optional<bool> TQEvaluationView::textFieldShouldBeginEditing(ui::TextField& row) {
  // All borders are reset first, so that only the row being edited is outlined in the accent
  // colour.
  for (const auto& each : fields_) each->layer()->setBorderColor(kBorderGrey);
  row.layer()->setBorderColor(kAccent);
  const int tag = row.tag();
  // The car is chosen in the picker, so its field never becomes an editor and nothing scrolls.
  if (tag == kCarTag) return false;
  // Reports the mileage as it stood before this edit; an empty row sends nothing.
  if (tag == kMileageTag && !row.text().empty())
    AnalyticsStatistics::eventAttributes("evaluateMile", {{"mile", row.text()}});
  if (tag == kCityTag) showCitySelector();
  if (tag == kDateTag) showDateSelector();

  // How far the close button's lower edge ends up above the form's bottom: 216 points for the
  // mileage keypad, 211 for the wheel.
  const double rise = tag == kMileageTag ? kSelectorHeight : kSelectorHeight - 5;
  // The further down the row, the further the form scrolls: 0 for the date, 37 for the mileage, 81
  // for the city.
  const double offset = tag == kDateTag ? 0 : tag == kMileageTag ? 37 : 81;
  const bool scrolls = ui::Screen::main().bounds().size.height != kFormNoScrollScreenHeight;
  ui::View::animate(kFormAnimation, [&] {
    ui::Rect frame = btnCloseKeyboard_->frame();
    frame.origin.y = bounds().size.height - rise - frame.size.height;
    btnCloseKeyboard_->setFrame(frame);
    btnCloseKeyboard_->setAlpha(1);
    if (scrolls) svMain_->setContentOffset({0, offset});
  });
  return true;
}

void TQEvaluationView::showCitySelector() {
  // The tag has to be set before any row is selected, because selectorViewDidSelectRow uses it to
  // decide whether a report is a date or a city.
  vSelector_->setTag(kCityTag - kTitleOffset);
  // Row 0 stands when no province has been stored or the stored one is not in the list.
  int provinceRow = 0;
  for (size_t index = 0; index < provinces_.size(); ++index)
    if (!isUnsetNumber(mEvaluation_->pid) &&
        provinces_[index]->PI == base::integerValue(mEvaluation_->pid))
      provinceRow = int(index);
  std::vector<std::string> provinceNames;
  for (const auto& province : provinces_) provinceNames.push_back(province->PN.value_or(""));
  // The city column depends on the province row found above, so the cities can be loaded only now.
  // cities_ then stays in step with the column, and writeCity indexes it by wheel row.
  cities_ = provinces_.empty()
                ? std::vector<std::shared_ptr<TQCityModel>>{}
                : TQCityModel::loadModelByProvinceId(provinces_[size_t(provinceRow)]->PI, false);
  int cityRow = 0;
  std::vector<std::string> cityNames;
  for (size_t index = 0; index < cities_.size(); ++index) {
    cityNames.push_back(cities_[index]->CN.value_or(""));
    if (!isUnsetNumber(mEvaluation_->cid) &&
        cities_[index]->CI == base::integerValue(mEvaluation_->cid))
      cityRow = int(index);
  }
  vSelector_->setDataSource(std::make_shared<wheel::Columns>(
      wheel::Columns{std::move(provinceNames), std::move(cityNames)}));
  // Both rows are stored before the wheel is touched. The report for the first column already
  // reads the second column's row, and would otherwise pair the new province with a row left over
  // from the date.
  selectorRows_[0] = provinceRow;
  selectorRows_[1] = cityRow;
  vSelector_->selectRow(provinceRow, 0, false);
  vSelector_->selectRow(cityRow, 1, false);
}

wheel::Columns TQEvaluationView::buildDateSource(const std::optional<std::string>& strDate,
                                                 int year, int& row0, int& row1) {
  wheel::Columns columns(2);
  for (int offset = 0; offset < kYears; ++offset)
    columns[0].push_back(std::to_string(year - offset));
  for (int month = 1; month <= 12; ++month) columns[1].push_back(std::to_string(month));
  row0 = row1 = 0;
  const std::string date = strDate.value_or("");
  const size_t comma = date.find(',');
  // Accepts exactly one comma; any other text leaves both rows at 0. With `year` 2016, "2014,3"
  // gives row 2 in both columns. Parts are compared as text, so "2014,03" finds the year but no
  // month.
  if (comma != std::string::npos && date.find(',', comma + 1) == std::string::npos) {
    const std::string parts[] = {date.substr(0, comma), date.substr(comma + 1)};
    for (int column = 0; column < 2; ++column) {
      const auto& rows = columns[size_t(column)];
      for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row] == parts[column]) (column == 0 ? row0 : row1) = int(row);
    }
  }
  return columns;
}

void TQEvaluationView::showDateSelector() {
  vSelector_->setTag(kDateTag - kTitleOffset);
  int row0 = 0;
  int row1 = 0;
  // Read anew at each opening, so the year column always starts with the current year.
  const int year = base::Calendar::gregorian().components(base::Date::now()).year;
  vSelector_->setDataSource(std::make_shared<wheel::Columns>(
      buildDateSource(mEvaluation_->firstregtime, year, row0, row1)));
  // Stored before selecting for the same reason as in showCitySelector: each report builds the
  // date from both rows.
  selectorRows_[0] = row0;
  selectorRows_[1] = row1;
  vSelector_->selectRow(row0, 0, false);
  vSelector_->selectRow(row1, 1, false);
}

// Decides on each edit before it is shown, and for the mileage also stores the result in the
// model. An edit that is refused returns before the model is touched, so field and model keep the
// same value.
std::optional<bool> TQEvaluationView::textFieldShouldChangeCharactersInRange(
    ui::TextField& row, ui::Range range, const std::string& replacement) {
  const std::string& text = row.text();
  const size_t dot = utf16IndexOfChar(text, '.');
  const size_t length = base::utf16Length(text);
  if (dot != std::string::npos && replacement == ".") return false;
  // Allows two digits after the dot. In "12.5" the length less the dot's index is 2, so one more
  // digit passes; in "12.55" it is 3 and the next is refused. Deleting, and typing in front of the
  // dot, are not held back here.
  if (dot != std::string::npos && range.location > dot && !replacement.empty() && length - dot > 2)
    return false;
  if (row.tag() != kMileageTag) return true;
  if (text.empty() && replacement == ".") return false;
  // A lone zero may only be deleted or followed by a dot: "0.5" can be typed, "05" cannot.
  if (text == "0" && !replacement.empty() && replacement != ".") return false;
  const std::string changed = textReplacingRange(text, range, replacement);
  if (!replacement.empty() && replacement.back() == ' ') return false;
  if (length + base::utf16Length(replacement) > kFormMileageLimit) return false;
  const double mileage = base::doubleValueOfText(changed);
  if (mileage >= kFormMileageCeiling) return false;
  // Returning true lets the field apply the same change, so the model holds the new number
  // slightly before the row shows it. The text form carries the unit, as in "12.5万公里".
  mEvaluation_->mileage = mileage;
  mEvaluation_->mileageText = changed + kFormMileageUnit;
  // Clears the red that onClickEvaluate gives the title of a missing row.
  title(kMileageTag)->setTextColor(kTitleGrey);
  return true;
}

std::optional<bool> TQEvaluationView::textViewShouldBeginEditing(ui::TextView& view) {
  if (&view != tvCarInfo_.get()) return true;
  // Closing first puts the scroll position, borders and close button back, so the form is at rest
  // when the picker covers it.
  closeKeyBoard();
  switchChooseCarView();
  return false;
}

void TQEvaluationView::selectorViewDidSelectRow(UISelectorView& selector, int row, int component) {
  if (component < 0 || component > 1) return;
  // Kept here because the date and city code below needs the rows of both columns, while a report
  // brings only one.
  selectorRows_[component] = row;
  const int fieldTag = selector.tag() + kTitleOffset;
  title(fieldTag)->setTextColor(kTitleGrey);
  // A reference to the wheel's own columns: refilling the city column below changes what the wheel
  // shows once that component is reloaded.
  auto& columns = *selector.dataSource();
  if (fieldTag == kCityTag) {
    if (component == 0 && row >= 0 && size_t(row) < provinces_.size()) {
      cities_ = TQCityModel::loadModelByProvinceId(provinces_[size_t(row)]->PI, false);
      columns[1].clear();
      for (const auto& city : cities_) columns[1].push_back(city->CN.value_or(""));
      selector.reloadComponent(1);
      // A province with fewer cities than the row the wheel stood on takes its last city.
      const int last = int(cities_.size()) - 1;
      // Nothing is written yet in this case. Selecting the last city makes the wheel report column
      // 1, and that second call stores the province and city together. Going from row 9 to a
      // province with four cities selects row 3.
      if (last >= 0 && selectorRows_[1] > last) return selector.selectRow(last, 1, false);
    }
    writeCity(selectorRows_[0], selectorRows_[1]);
    return;
  }
  const std::string year = columns[0][size_t(selectorRows_[0])];
  const std::string month = columns[1][size_t(selectorRows_[1])];
  // Stored as "2014,3", the form buildDateSource reads back when the wheel opens again. The row
  // shows "2014年3月", while the model's display text keeps the year alone.
  mEvaluation_->firstregtime = year + "," + month;
  mEvaluation_->firstregtimeText = year + "年";
  field(fieldTag)->setText(year + "年" + month + "月");
  AnalyticsStatistics::eventAttributes("evaluateDate", {{"date", field(fieldTag)->text()}});
}

// Writes province and city to the model and the row together, so the model never pairs a city with
// another province. An invalid province row changes nothing.
void TQEvaluationView::writeCity(int provinceRow, int cityRow) {
  if (provinceRow < 0 || size_t(provinceRow) >= provinces_.size()) return;
  const auto& province = provinces_[size_t(provinceRow)];
  mEvaluation_->pid = province->PI;
  mEvaluation_->pidText = province->PN;
  // A province without cities leaves the city unset.
  if (cities_.empty()) {
    // An absent id makes onClickEvaluate count the city row as missing, even though the row shows
    // the province's name.
    mEvaluation_->cid = base::absent();
    mEvaluation_->cidText.reset();
    field(kCityTag)->setText(province->PN.value_or(""));
    return;
  }
  // Holds the row within the list: a negative row takes the first city and one past the end takes
  // the last.
  const auto& city = cities_[std::min(size_t(std::max(cityRow, 0)), cities_.size() - 1)];
  mEvaluation_->cid = city->CI;
  mEvaluation_->cidText = city->CN;
  field(kCityTag)->setText(province->PN.value_or("") + " " + city->CN.value_or(""));
}

// ---- The car

void TQEvaluationView::switchChooseCarView() {
  endEditing(true);
  auto picker = TQSelectCarViewController::create(2, TQSelectCarViewController::kNumberSingleSpec);
  // The choice comes back through selectCarViewController, with this form as the picker's
  // delegate.
  picker->setDelegate(std::static_pointer_cast<TQEvaluationView>(self()));
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->presentViewController(picker, false);
}

// Copies the picker's choice into the model, then checks the ids before showing the name. A null
// selection leaves the form as it was.
void TQEvaluationView::selectCarViewController(TQSelectCarViewController&,
                                               std::shared_ptr<TQSelectedCarModel> selection) {
  if (!selection) return;
  const auto& series = selection->mSeries;
  const std::string seriesName = series ? series->Name.value_or("") : "";
  if (!seriesName.empty())
    AnalyticsStatistics::eventAttributes("evaluateInfo", {{"text", seriesName}});
  if (!selection->models.empty() && selection->models.front()) {
    // Only the first model of the selection is used, as the valuation is for a single car.
    const auto& spec = selection->models.front();
    // The picker's ids are texts, while the evaluation model holds numbers.
    mEvaluation_->specid = base::integerValueOfText(spec->SpecId.value_or(""));
    mEvaluation_->specidText = spec->Name;
  }
  mEvaluation_->brandText = selection->mBrand ? selection->mBrand->Name : std::nullopt;
  mEvaluation_->seriesid = base::integerValueOfText(series ? series->SeriesId.value_or("") : "");
  mEvaluation_->seriesidText = series ? series->Name : std::nullopt;
  // Checked after copying, so one test covers both a missing id and one that reads as zero. The
  // row then keeps its former text and title colour.
  if (isUnsetNumber(mEvaluation_->seriesid) || isUnsetNumber(mEvaluation_->specid))
    return showValuationError("选择车辆信息异常");
  title(kCarTag)->setTextColor(kTitleGrey);
  // One line: the measured line of this font is a little over 20 points high.
  const std::string name = seriesName + " " + mEvaluation_->specidText.value_or("");
  const double unbounded = std::numeric_limits<double>::max();
  // Measured without a width limit, so the name cannot wrap and the height is that of a single
  // line, at least 20. Passing that height on makes omitForSize shorten a long name to one line:
  // on a form 320 wide it gets 200 of the text view's 221 points.
  const double line = std::max(
      20.0, StringUtil::sizeWithFontEX(name, tvCarInfo_->font(), {unbounded, unbounded}).height);
  tvCarInfo_->setText(
      StringUtil::omitForSize(name, {bounds().size.width - 120, line}, tvCarInfo_->font()));
}

// ---- Closing, validation and the query

void TQEvaluationView::closeKeyBoard() {
  endEditing(true);
  for (const auto& row : fields_) row->layer()->setBorderColor(kBorderGrey);
  ui::View::animate(kFormAnimation, [&] {
    ui::Rect frame = btnCloseKeyboard_->frame();
    frame.origin.y = bounds().size.height - frame.size.height;
    btnCloseKeyboard_->setFrame(frame);
    btnCloseKeyboard_->setAlpha(0);
    svMain_->setContentOffset({0, 0});
  });
}

void TQEvaluationView::onClickBackBtn() {
  AnalyticsStatistics::event("evaluateQuit");
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

void TQEvaluationView::onClickEvaluate() {
  AnalyticsStatistics::event("evaluateSubmit");
  closeKeyBoard();
  const auto& model = *mEvaluation_;
  // Holds field tags, so that the count and the titles to colour come from one list. Province and
  // city share a row and count as one item.
  std::vector<int> missing;
  if (isUnsetNumber(model.specid)) missing.push_back(kCarTag);
  if (isUnsetNumber(model.mileage)) missing.push_back(kMileageTag);
  if (isUnsetNumber(model.pid) || isUnsetNumber(model.cid)) missing.push_back(kCityTag);
  if (model.firstregtime.value_or("").empty()) missing.push_back(kDateTag);
  if (missing.empty()) return evaluatePrice(mEvaluation_);
  showValuationError("还有" + std::to_string(missing.size()) + "项未填写");
  // Each title stays red until its own row is filled, when that row's handler turns it grey again.
  for (int tag : missing) title(tag)->setTextColor(kMissing);
}

// Shows the loading toast, then sets the finish block, and starts the request last, so the block
// is in place before any answer can arrive.
void TQEvaluationView::evaluatePrice(const std::shared_ptr<TQEvaluationModel>& evaluation) {
  // Both closures hold the form weakly. The form owns the helper and the helper keeps the finish
  // block, so a strong pointer there would keep the two alive for good.
  AMToastView::toastView(true)->showLoading("正在加载中...", [weak = weakSelf()] {
    auto self = std::static_pointer_cast<TQEvaluationView>(weak.lock());
    if (!self) return;
    // The user's cancel hides the toast here, which is why finished stays silent for kCancelled.
    self->apiEvaluationHelper_->cancel();
    AMToastView::toastView()->hide();
  });
  apiEvaluationHelper_->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto self = std::static_pointer_cast<TQEvaluationView>(weak.lock()))
          self->finished(error);
      });
  if (evaluation->cidText)
    AnalyticsStatistics::eventAttributes("evaluateCity", {{"city", *evaluation->cidText}});
  api::getEvaluetionPrice(*apiEvaluationHelper_, *evaluation);
}

// Ends the query in one of three ways: an error message, a quietly hidden toast or the result
// page. The server's own message is shown when its return code is not 0, and without a message the
// toast just goes away.
void TQEvaluationView::finished(const std::optional<base::Error>& error) {
  if (error) {
    // The error's domain carries the text shown to the user.
    if (error->code != RequestFailure::kCancelled) showValuationError(error->domain);
    return;
  }
  const auto& data = apiEvaluationHelper_->data();
  if (data.empty()) return AMToastView::toastView()->hide();
  const BaseModel envelope = BaseModel::initWithData(data);
  if (envelope.returncode != 0) {
    if (envelope.message && !envelope.message->empty())
      return showValuationError(*envelope.message);
    return AMToastView::toastView()->hide();
  }
  auto price = std::make_shared<TQEvaluationPriceModel>();
  // A result that is not an object leaves the prices unset, and the page still opens, showing that
  // there is no data.
  if (envelope.result.is_object()) price->mapJson(envelope.result);
  auto page = TQEvaluationDetailView::create(bounds(), *mEvaluation_);
  // Held weakly, so the form does not keep the page alive once it has been closed.
  vEvaluationDetail_ = page;
  page->reloadPriceView(price);
  if (auto navigator = TQViewController::sharedNavigator()) navigator->openView(page, 1, 0);
  // Hidden only after the page is open, so the loading message stays up until there is something
  // to show.
  AMToastView::toastView()->hide();
}
