/*
 * Shows a dimmed card that asks for one value at a time and hands the answer back as JSON. The
 * controls are built once at initialisation; changeStyleWithModel then hides the inputs, shows the
 * ones that the model's inputKind needs and fills them from recordValue. currentResult later reads
 * the same controls back, so the two switches on inputKind must stay in step. Button taps, and a
 * tap on the city field, go out through the delegate. In date steps the month column depends on
 * two flags set from the chosen year, so the year must be settled before a month is selected.
 */
#include "app/saleforms/TQSalesCarCoverView.h"

#include <algorithm>

#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/saleforms/TQSalesCarJSModel.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/device/image_loading.h"
#include "platform/net/image_cache.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/keyboard_avoiding_scroll_view.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQSalesCarCoverView)

namespace {

const ui::Color kCoverBlue = ui::Color::fromRGB(11, 149, 255);
const ui::Color kCoverDark = ui::Color::fromRGB(51, 51, 51);
const ui::Color kCoverRed = ui::Color::fromRGB(255, 74, 74);
constexpr const char* kVincode = "vincode";
constexpr const char* kFirstRegTime = "firstregtime";
// Names the licence download. loadLicenseImage registers it under this key and
// showLisicenWithImageURL cancels by the same key, so both must use this constant.
constexpr const char* kLicenseLoad = "TQSalesCarCoverView.license";

std::shared_ptr<ui::Label> labelWithFont(const ui::Font& font, const ui::Color& textColor,
                                         const std::string& text) {
  auto label = ui::Label::create();
  label->setFont(font);
  label->setTextColor(textColor);
  label->setText(text);
  label->sizeToFit();
  return label;
}

std::shared_ptr<ui::Button> btnWithFont(const ui::Font& font, const ui::Color& textColor,
                                        const std::string& text) {
  auto button = ui::Button::create(ui::ButtonType::Custom);
  button->setTitle(text, ui::ControlState::Normal);
  button->setTitleColor(textColor, ui::ControlState::Normal);
  button->titleLabel()->setFont(font);
  button->sizeToFit();
  return button;
}

// Places a view sized to fit, centred across `width`, at `y`.
void centreAt(ui::View& view, double width, double y) {
  view.sizeToFit();
  ui::Rect frame = view.frame();
  view.setFrame({(width - frame.width()) / 2, y, frame.width(), frame.height()});
}

// Tests bytes rather than characters, so the UTF-8 bytes of a non-ASCII letter fail. Empty text
// passes, which the vincode filter relies on to let deletions through.
bool isPlainAlphanumeric(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

// A text as it stands, a number as its text.
std::string recordText(const base::Json& value) {
  return value.is_string() || value.is_number() ? base::stringValue(value) : std::string();
}

}  // namespace

void TQSalesCarCoverView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  createSubViewsAndConstraints();
}

void TQSalesCarCoverView::setDelegate(std::shared_ptr<TQSalesCarCoverViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQSalesCarCoverView::setDelegate");
  delegate_ = delegate;
}

void TQSalesCarCoverView::createSubViewsAndConstraints() {
  setBackgroundColor(ui::Color::clear());
  setClipsToBounds(true);
  auto weak = weakSelf();
  // The closure holds the view weakly, because the view keeps the recognizer and a strong capture
  // would keep the view alive through its own gesture.
  auto outside = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& tap) {
    auto self = weak.lock();
    if (!self) return;
    // A tap inside the card is the card's own.
    ui::Point p = tap.locationInView(self->vShowContainer_.get());
    // The point has been converted to the card's coordinates, so it is compared with the card's
    // bounds and not with its frame.
    if (self->vShowContainer_->bounds().contains(p)) return self->blockTap(p);
    self->dismissSelf();
  });
  // The recognizer covers the whole view, card included. Without this, a recognised tap would
  // cancel the touches that the card's buttons and inputs are waiting for.
  outside->setCancelsTouchesInView(false);
  addGestureRecognizer(outside);

  // Order of insertion is order of stacking: the dimming layer lies at the back, the scroll view
  // over it, and the card inside the scroll view so that it can move clear of the keyboard.
  dimming_ = ui::View::create(bounds());
  dimming_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
  addSubview(dimming_);
  svMain_ = ui::KeyboardAvoidingScrollView::create(bounds());
  svMain_->setBackgroundColor(ui::Color::clear());
  addSubview(svMain_);
  vShowContainer_ = ui::View::create();
  vShowContainer_->setBackgroundColor(ui::Color::white());
  vShowContainer_->layer()->setCornerRadius(10);
  vShowContainer_->setClipsToBounds(true);
  svMain_->addSubview(vShowContainer_);

  nextBtn_ = btnWithFont(ui::Font::systemFont(14), kCoverBlue, "下一项");
  nextBtn_->addTarget(this, &TQSalesCarCoverView::nextBtnDidClick, ui::ControlEvent::TouchUpInside);
  preBtn_ = btnWithFont(ui::Font::systemFont(14), kCoverBlue, "上一项");
  preBtn_->addTarget(this, &TQSalesCarCoverView::preBtnDidClick, ui::ControlEvent::TouchUpInside);
  labTitle_ = labelWithFont(ui::Font::systemFont(17), kCoverDark, "请填写表显里程");
  labErrorTips_ = labelWithFont(ui::Font::systemFont(12), kCoverRed, "请填写正确的格式");
  labUnit_ = labelWithFont(ui::Font::systemFont(14), kCoverDark, "万公里");

  tfInput_ = ui::TextField::create();
  tfInput_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  tfInput_->setKeyboardType(ui::KeyboardType::DecimalPad);
  tfInput_->setTextAlignment(ui::TextAlignment::Right);
  tfInput_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  tfInput_->setDelegate(self());

  tvInput_ = ui::TextView::create();
  tvInput_->setFont(ui::Font::systemFont(15));
  tvInput_->layer()->setBorderWidth(1);
  tvInput_->layer()->setBorderColor(ui::Color::fromRGB(141, 142, 144));
  tvInput_->layer()->setCornerRadius(10);
  tvInput_->setClipsToBounds(true);
  // The bottom inset of 50 keeps the typed text clear of the counter, which layoutSubviews places
  // over the lower right corner of the text view.
  tvInput_->setTextContainerInset({8, 5, 50, 5});
  tvInput_->setDelegate(self());
  labTextNum_ = labelWithFont(ui::Font::systemFont(12), kCoverDark, "0/1000");

  pickView_ = ui::PickerView::create();
  pickView_->setDataSource(self());
  pickView_->setDelegate(self());
  labSubUnitLeft_ = labelWithFont(ui::Font::systemFont(17), kCoverDark, "年");
  labSubUnitRight_ = labelWithFont(ui::Font::systemFont(17), kCoverDark, "月");

  btnPhotoPicker_ = btnWithFont(ui::Font::systemFont(17), kCoverDark, "拍照");
  btnPhotoPicker_->addTarget(this, &TQSalesCarCoverView::photoPickerBtnDidClick,
                             ui::ControlEvent::TouchUpInside);
  btnAlbumPicker_ = btnWithFont(ui::Font::systemFont(17), kCoverDark, "相册");
  btnAlbumPicker_->addTarget(this, &TQSalesCarCoverView::albumPickerBtnDidClick,
                             ui::ControlEvent::TouchUpInside);
  btnLicense_ = btnWithFont(ui::Font::systemFont(15), kCoverRed, "");
  btnLicense_->setBackgroundColor(ui::Color::fromRGB(238, 238, 238));
  btnLicense_->addTarget(this, &TQSalesCarCoverView::uploadFailureLicenseImage,
                         ui::ControlEvent::TouchUpInside);
  btnChangeLicense_ = btnWithFont(ui::Font::systemFont(17), kCoverDark, "更换照片");
  btnChangeLicense_->addTarget(this, &TQSalesCarCoverView::changeLicenseBtnDidClick,
                               ui::ControlEvent::TouchUpInside);

  // Later entries are drawn over earlier ones, so the counter must follow the text view, and the
  // year and month labels must follow the picker. The title also starts hidden and appears with
  // the first model.
  for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
           nextBtn_, preBtn_, labTitle_, labErrorTips_, labUnit_, tfInput_, tvInput_, labTextNum_,
           pickView_, labSubUnitLeft_, labSubUnitRight_, btnPhotoPicker_, btnAlbumPicker_,
           btnLicense_, btnChangeLicense_}) {
    view->setHidden(view != nextBtn_ && view != preBtn_);
    vShowContainer_->addSubview(view);
  }
}

// Places the hidden controls as well as the visible ones, so a change of step needs only new
// visibility and another layout pass.
void TQSalesCarCoverView::layoutSubviews() {
  ui::View::layoutSubviews();
  const double w = bounds().width();
  // Sizes multiplied by s grow with the width, taking 375 points as the base. At a width of 375
  // the card is 367 by 320; at 750 it is 742 by 640.
  const double s = w / 375;
  dimming_->setFrame(bounds());
  svMain_->setFrame(bounds());
  const double cw = w - 8;
  const double ch = 320 * s;
  vShowContainer_->setFrame({4, (bounds().height() - ch) / 2, cw, ch});

  nextBtn_->sizeToFit();
  preBtn_->sizeToFit();
  ui::Size next = nextBtn_->frame().size;
  nextBtn_->setFrame({cw - 15 * s - next.width, 20 * s, next.width, next.height});
  ui::Size pre = preBtn_->frame().size;
  preBtn_->setFrame({15 * s, 20 * s, pre.width, pre.height});
  centreAt(*labTitle_, cw, nextBtn_->frame().maxY() + 5);
  centreAt(*labErrorTips_, cw, labTitle_->frame().maxY() + errorGap_);
  // The anchor for the text view, the photo button and the licence picture. It counts the tips
  // label even while that is hidden, so showing an error does not push them down unless errorGap_
  // or the label's height changes.
  const double belowTips = labErrorTips_->frame().maxY();

  labUnit_->sizeToFit();
  ui::Size unit = labUnit_->frame().size;
  labUnit_->setFrame({cw - 5 * s - unit.width, (ch - unit.height) / 2, unit.width, unit.height});
  tfInput_->setFrame({55, (ch - 30) / 2, cw - 110, 30});
  // The bottom edge falls at ch - 30. The counter ends at ch - 35, so it sits 5 points inside the
  // text view. The lower bound of 0 prevents a negative height when the labels above take up the
  // room.
  tvInput_->setFrame({15, belowTips + 5, w - 38, std::max(0.0, ch - 30 - belowTips - 5)});
  labTextNum_->sizeToFit();
  ui::Size counter = labTextNum_->frame().size;
  labTextNum_->setFrame(
      {cw - 20 - counter.width, ch - 35 - counter.height, counter.width, counter.height});

  // Small phones have no room under the picker.
  const double pickerGap = w <= 330 ? 0 : 20;
  ui::Size picker = ui::PickerView::kDefaultFrame.size;
  picker.width = std::min(picker.width, cw);
  ui::Rect pf{(cw - picker.width) / 2, ch - pickerGap - picker.height, picker.width, picker.height};
  pickView_->setFrame(pf);
  labSubUnitLeft_->sizeToFit();
  ui::Size left = labSubUnitLeft_->frame().size;
  // The left label starts 30 points left of the picker's centre and the right one ends 30 points
  // before its right edge, so each stands beside its own column when there are two.
  labSubUnitLeft_->setFrame({pf.midX() - 30, pf.midY() - left.height / 2, left.width, left.height});
  labSubUnitRight_->sizeToFit();
  ui::Size right = labSubUnitRight_->frame().size;
  labSubUnitRight_->setFrame(
      {pf.maxX() - 30 - right.width, pf.midY() - right.height / 2, right.width, right.height});

  centreAt(*btnPhotoPicker_, cw, belowTips + 40);
  centreAt(*btnAlbumPicker_, cw, btnPhotoPicker_->frame().maxY() + 40);
  btnLicense_->setFrame({(cw - 160 * s) / 2, belowTips + 10, 160 * s, 120 * s});
  // Sized here because the y passed on the next line needs the button's height, and that argument
  // is worked out before centreAt does its own sizing.
  btnChangeLicense_->sizeToFit();
  centreAt(*btnChangeLicense_, cw, ch - 10 - btnChangeLicense_->frame().height());
}

// ---- Steps ----

bool TQSalesCarCoverView::isDateStep() const {
  // A date of any key gets its year and month columns, so that the page gets a whole date.
  return model_ && (model_->key == kFirstRegTime || !model_->dateFormat.empty());
}

// Brings the card to a blank state before a step is shown. The licence button keeps its picture,
// which changeStyleWithModel checks before it starts a download.
void TQSalesCarCoverView::resetInputView() {
  for (ui::View* view : std::initializer_list<ui::View*>{
           labErrorTips_.get(), tfInput_.get(), tvInput_.get(), labTextNum_.get(), labUnit_.get(),
           pickView_.get(), labSubUnitLeft_.get(), labSubUnitRight_.get(), btnPhotoPicker_.get(),
           btnAlbumPicker_.get(), btnLicense_.get(), btnChangeLicense_.get()}) {
    view->setHidden(true);
  }
  tfInput_->setPlaceholder(std::nullopt);
  // Needed because the city step writes the field only when it has a city name; otherwise the
  // previous step's text would remain.
  tfInput_->setText("");
  // getCurrentTextValue prefers this text to the visible one, so a leftover would be returned as
  // the answer to a later text step.
  uncutText_.reset();
}

void TQSalesCarCoverView::changeStyleWithModel(std::shared_ptr<TQSalesCarJSModel> model) {
  // Stored before any control is filled, because the picker callbacks take their columns, rows and
  // titles from model_ as soon as the picker reloads.
  model_ = std::move(model);
  resetInputView();
  if (!model_) return;
  // Undoes the wider gap that showErrorTipsMessage sets for kind 1.
  errorGap_ = 5;
  labTitle_->setText(model_->title);
  labTitle_->setHidden(false);
  nextBtn_->setTitle(model_->btnNextTitle, ui::ControlState::Normal);
  preBtn_->setTitle(model_->btnPreTitle, ui::ControlState::Normal);
  const std::string& key = model_->key;
  auto showUnitAndPlaceholder = [&] {
    labUnit_->setText(key == kVincode && model_->inputKind() == 1 ? "         " : model_->unit);
    labUnit_->setHidden(model_->unit.empty());
    if (!model_->placeHolderTitle.empty()) tfInput_->setPlaceholder(model_->placeHolderTitle);
  };
  switch (model_->inputKind()) {
    case 1:
      // Kinds 1 and 6 share this field. Kind 6 disables it and adds an arrow, so both have to be
      // undone here.
      tfInput_->setRightView(nullptr);
      tfInput_->setEnabled(true);
      tfInput_->setHidden(false);
      showUnitAndPlaceholder();
      tfInput_->setText(recordText(model_->recordValue));
      tfInput_->setKeyboardType(key == kVincode ? ui::KeyboardType::Default
                                                : ui::KeyboardType::DecimalPad);
      break;
    case 2: {
      tvInput_->setHidden(false);
      labTextNum_->setHidden(false);
      // The card shows no more than the step takes; a longer text from the page goes back whole
      // unless the dealer changes it, and then what is seen is what is sent.
      std::string text = recordText(model_->recordValue);
      // Length is counted in UTF-16 units, so an emoji outside the basic plane counts as 2. The
      // full text is stored after setText, so a change callback raised by that call could not
      // discard it.
      if (base::utf16Length(text) > kMaxTextLength) {
        tvInput_->setText(base::utf16Prefix(text, kMaxTextLength));
        uncutText_ = std::move(text);
      } else {
        tvInput_->setText(std::move(text));
      }
      updateCounter();
      break;
    }
    case 3: {
      labSubUnitLeft_->setText(model_->leftUnitTitle);
      labSubUnitLeft_->setHidden(model_->leftUnitTitle.empty());
      labSubUnitRight_->setText(model_->rightUnitTitle);
      labSubUnitRight_->setHidden(model_->rightUnitTitle.empty());
      pickView_->setHidden(false);
      // Reloaded before any row is selected, since the column and row counts come from the new
      // model.
      pickView_->reloadAllComponents();
      const base::Json& data = model_->data;
      const base::Json& option = model_->option;
      size_t columns =
          std::min(data.is_array() ? data.size() : 0, option.is_array() ? option.size() : 0);
      // One recorded number is compared with the row values of every column handled here. With a
      // record of 3 and row values 1, 2, 3, row 2 is selected; a column without a match falls back
      // to row 0.
      long long current = base::integerValue(model_->recordValue);
      for (size_t column = 0; column < columns && int(column) < pickView_->numberOfComponents();
           ++column) {
        const base::Json& rows = base::member(option[column], "subvalue");
        int selected = 0;
        for (size_t row = 0; rows.is_array() && row < rows.size(); ++row) {
          if (base::integerValue(base::member(rows[row], "value")) == current) {
            selected = int(row);
            break;
          }
        }
        // Skips a column with no rows, and a match that lies beyond the number of rows the picker
        // offers.
        if (selected < pickView_->numberOfRowsInComponent(int(column))) {
          pickView_->selectRow(selected, int(column), false);
        }
      }
      // Runs after the general selection above, so for a step with a date format the date decides
      // the final position.
      if (!model_->dateFormat.empty()) {
        const base::Json& first = base::valueAtKeyPath(data, "[0].value");
        if (first.is_string() && !first.get<std::string>().empty()) {
          scrollToSelectedDate(first.get<std::string>());
        } else {
          // Without a date the first year is selected, so the month column must use the first
          // year's list. The flags are set before the reload because the row count is read from
          // them.
          shouldRefreshMinMonthList_ = true;
          shouldRefreshMaxMonthList_ = false;
          pickView_->reloadAllComponents();
          if (pickView_->numberOfRowsInComponent(0) > 0) pickView_->selectRow(0, 0, false);
        }
      }
      break;
    }
    case 5: {
      const base::Json& value = model_->recordValue;
      if (!value.is_string() && !base::isAbsentOrNull(value)) break;
      std::string url = value.is_string() ? value.get<std::string>() : std::string();
      if (url.empty()) {
        btnPhotoPicker_->setHidden(false);
        btnAlbumPicker_->setHidden(false);
        break;
      }
      // Downloads only when the button has no picture yet; one that is already there stays and is
      // shown again.
      if (!btnLicense_->backgroundImageForState(ui::ControlState::Normal)) loadLicenseImage(url);
      btnLicense_->setHidden(false);
      btnChangeLicense_->setHidden(false);
      break;
    }
    case 6: {
      tfInput_->setHidden(false);
      // The field only displays the city here. It is disabled so that no keyboard opens, and
      // blockTap turns a tap on it into a request to the delegate.
      tfInput_->setEnabled(false);
      tfInput_->setRightView(ui::ImageView::create(ui::Image::named("arrow")));
      tfInput_->setRightViewMode(ui::TextFieldViewMode::Always);
      showUnitAndPlaceholder();
      TQAreaModel area;
      const base::Json& value = model_->recordValue;
      if (value.is_object()) area.setValuesForKeys(value);
      if (area.cName && !area.cName->empty()) tfInput_->setText(cityText(area));
      break;
    }
    default:
      break;
  }
  setNeedsLayout();
}

// Avoids naming a place twice when city and province are equal. "广东" and "深圳" give "广东 深圳", while
// "北京" and "北京" give " 北京", with the separating space still in front.
std::string TQSalesCarCoverView::cityText(const TQAreaModel& area) {
  std::string province = area.pName.value_or("");
  std::string city = area.cName.value_or("");
  if (city == province) province.clear();
  return province + " " + city;
}

void TQSalesCarCoverView::showErrorTipsMessage(const std::string& message) {
  // The tips sit 15 points under the title for kind 1 and 5 for the others. The single-line field
  // is centred in the card, so the wider gap does not move it.
  errorGap_ = model_ && model_->inputKind() == 1 ? 15 : 5;
  labErrorTips_->setText(message);
  labErrorTips_->setHidden(false);
  setNeedsLayout();
}

void TQSalesCarCoverView::showSelectCityName(const std::string& name) { tfInput_->setText(name); }

void TQSalesCarCoverView::loadLicenseImage(const std::string& url) {
  // The download may end after the card is gone, so the callback holds the button weakly and does
  // nothing once it has been destroyed.
  std::weak_ptr<ui::Button> weakButton = btnLicense_;
  device::setImageLoad(
      *this, kLicenseLoad,
      net::ImageCache::shared().download(
          url, net::kImageRetryFailed, {},
          [weakButton](const net::ImagePointer& cached, const std::optional<base::Error>&,
                       net::ImageCacheType, bool finished, const std::string&) {
            auto button = weakButton.lock();
            auto image = device::decodedImage(cached);
            // Partial results, and data that gives no image, are ignored, leaving the button as it
            // was.
            if (button && finished && image) {
              button->setBackgroundImage(image, ui::ControlState::Normal);
            }
          }));
}

void TQSalesCarCoverView::showLisicenWithImageURL(const std::optional<std::string>& cacheName,
                                                  bool success) {
  btnChangeLicense_->setHidden(false);
  btnLicense_->setHidden(false);
  btnPhotoPicker_->setHidden(true);
  btnAlbumPicker_->setHidden(true);
  labErrorTips_->setHidden(true);
  // Cancelled before the button is cleared, so that a download of the earlier picture does not
  // replace the one shown now.
  device::cancelImageLoads(*this, kLicenseLoad);
  btnLicense_->setTitle(std::nullopt, ui::ControlState::Normal);
  btnLicense_->setBackgroundImage(nullptr, ui::ControlState::Normal);
  if (!success) {
    // The title doubles as the mark of a failed upload: uploadFailureLicenseImage reacts only
    // while it is not empty.
    btnLicense_->setTitle(std::string(kRetryTitle), ui::ControlState::Normal);
    return;
  }
  // With no cache name, or nothing stored under it, the button stays visible but blank.
  auto bytes = cacheName ? TQCacheManager::loadImageWhitName(*cacheName) : std::nullopt;
  if (bytes) btnLicense_->setBackgroundImage(ui::Image::fromData(*bytes), ui::ControlState::Normal);
}

// ---- Values ----

std::optional<std::string> TQSalesCarCoverView::getCurrentTextValue() const {
  if (!model_) return std::nullopt;
  switch (model_->inputKind()) {
    case 1:
      return tfInput_->text();
    case 2:
      return uncutText_ ? *uncutText_ : tvInput_->text();
    default:
      return std::nullopt;
  }
}

// Builds one key and value pair per usable column. Key "a" with row values 1 and 2 and row 1
// selected gives [{"key":"a","value":2}]. A column without a key, a value or a valid row is left
// out, so the result can be shorter than the number of columns.
base::Json TQSalesCarCoverView::getCurrentPickViewValue() {
  base::Json values = base::Json::array();
  if (!model_ || !model_->option.is_array()) return values;
  for (int column = 0; column < pickView_->numberOfComponents(); ++column) {
    if (size_t(column) >= model_->option.size()) break;
    const base::Json& option = model_->option[size_t(column)];
    const base::Json& key = base::member(option, "key");
    int row = pickView_->selectedRowInComponent(column);
    const base::Json& rows = base::member(option, "subvalue");
    if (row < 0 || !rows.is_array() || size_t(row) >= rows.size()) continue;
    const base::Json& value = base::member(rows[size_t(row)], "value");
    if (base::isAbsentOrNull(key) || base::isAbsentOrNull(value)) continue;
    values.push_back({{"key", key}, {"value", value}});
  }
  return values;
}

// Null means a full year of twelve months. The pointer leads into model_, so it must not be kept
// after the model is replaced.
const std::vector<std::string>* TQSalesCarCoverView::monthList() const {
  if (shouldRefreshMinMonthList_) return &model_->minYearMonthArray;
  if (shouldRefreshMaxMonthList_) return &model_->maxYearMonthArray;
  return nullptr;
}

// Joins the year's title and the month as text. With year titles 2018, 2019, 2020, rows 1 and 4
// give "2019-5". With row 0 and first-year months "9" and "10", month row 1 gives "2018-10". An
// invalid row yields an empty array, which currentResult turns into an absent value.
base::Json TQSalesCarCoverView::getCurrentRegistDate() {
  base::Json none = base::Json::array();
  if (!model_ || pickView_->numberOfComponents() < 2) return none;
  const base::Json& years = base::valueAtKeyPath(model_->option, "[0].subvalue");
  int a = pickView_->selectedRowInComponent(0);
  int b = pickView_->selectedRowInComponent(1);
  if (!years.is_array() || a < 0 || size_t(a) >= years.size() || b < 0) return none;
  std::string month;
  const std::vector<std::string>* list = nullptr;
  // Tested before the last row, so a list with a single year uses the first year's months.
  // setMonthListForYearRow decides in the same order, and the two must agree or the month read
  // would differ from the one shown.
  if (a == 0) {
    list = &model_->minYearMonthArray;
  } else if (size_t(a) == years.size() - 1) {
    list = &model_->maxYearMonthArray;
  }
  if (list) {
    if (size_t(b) >= list->size()) return none;
    month = (*list)[size_t(b)];
  } else {
    month = std::to_string(b + 1);
  }
  base::Json item = base::Json::object();
  if (!model_->key.empty()) item["key"] = model_->key;
  item["value"] = base::stringValue(base::member(years[size_t(a)], "title")) + "-" + month;
  return base::Json::array({item});
}

// Both flags are cleared first, so a year between the first and the last is left with neither and
// gets twelve months. The reload then picks up the new row count, so a month should be selected
// only after this call.
void TQSalesCarCoverView::setMonthListForYearRow(int row) {
  shouldRefreshMinMonthList_ = false;
  shouldRefreshMaxMonthList_ = false;
  if (row == 0) {
    shouldRefreshMinMonthList_ = true;
  } else if (row == pickView_->numberOfRowsInComponent(0) - 1) {
    shouldRefreshMaxMonthList_ = true;
  }
  pickView_->reloadComponent(1);
}

// Splits the date at its dashes: "2019-05" gives "2019" and "05". The position found in yearArray
// is used as a picker row, so that array must follow the order of the first column's rows.
void TQSalesCarCoverView::scrollToSelectedDate(const std::string& date) {
  if (!model_ || pickView_->numberOfComponents() < 2) return;
  auto dash = date.find('-');
  std::string year = date.substr(0, dash);
  std::string month = dash == std::string::npos ? date : date.substr(date.rfind('-') + 1);
  long long wanted = base::integerValueOfText(year);
  const auto& years = model_->yearArray;
  auto found = std::find(years.begin(), years.end(), wanted);
  int row = 0;
  if (found != years.end()) {
    row = int(found - years.begin());
    pickView_->selectRow(row, 0, false);
  }
  setMonthListForYearRow(row);
  if (const auto* list = monthList()) {
    // In the first and last year the month is matched as text, so "05" finds "05" but not "5". In
    // the years between it is read as a number, and "05" becomes row 4.
    auto at = std::find(list->begin(), list->end(), month);
    if (at != list->end()) pickView_->selectRow(int(at - list->begin()), 1, false);
  } else {
    long long m = base::integerValueOfText(month);
    if (m >= 1 && m <= 12) pickView_->selectRow(int(m - 1), 1, false);
  }
}

// An absent result means there is no answer to give, while an array holds the answer. For kinds 1,
// 2, 5 and 6 an item whose value is absent still carries its key.
base::Json TQSalesCarCoverView::currentResult(const std::optional<std::string>& uploadedImageURL,
                                              const base::Json& pickedArea) {
  if (!model_) return base::absent();
  auto one = [&](base::Json value) {
    base::Json item = {{"key", model_->key}};
    if (!base::isAbsent(value)) item["value"] = std::move(value);
    return base::Json::array({item});
  };
  switch (model_->inputKind()) {
    case 1:
    case 2: {
      auto text = getCurrentTextValue();
      return one(text ? base::Json(*text) : base::absent());
    }
    case 3: {
      base::Json values = isDateStep() ? getCurrentRegistDate() : getCurrentPickViewValue();
      // Nothing to offer (no year, no month): the page gets no value rather than a made-up one.
      return values.empty() ? base::absent() : values;
    }
    case 5:
      // A newly uploaded picture takes precedence over the recorded one, which is returned
      // unchanged if nothing was uploaded.
      return one(uploadedImageURL ? base::Json(*uploadedImageURL) : model_->recordValue);
    case 6: {
      if (pickedArea.is_object()) return one(pickedArea);
      const base::Json& value = model_->recordValue;
      // An area recorded as JSON text is returned as parsed JSON; text that does not parse is
      // returned as it stands.
      if (value.is_string()) return one(base::parseJson(value.get<std::string>()).value_or(value));
      return one(value);
    }
    default:
      return base::absent();
  }
}

// ---- Picker ----

int TQSalesCarCoverView::numberOfComponentsInPickerView(ui::PickerView&) {
  if (!model_) return 0;
  // A date step has two columns whatever the option array holds, because the month column is made
  // from the month lists and not from the options.
  if (isDateStep()) return 2;
  if (!model_->option.is_array()) return 0;
  return int(std::min(model_->option.size(), size_t(kMaxPickerColumns)));
}

int TQSalesCarCoverView::pickerViewNumberOfRowsInComponent(ui::PickerView&, int component) {
  if (!model_) return 0;
  if (isDateStep() && component == 1) {
    const auto* list = monthList();
    // Twelve applies to a year that is neither first nor last, where no list limits the months.
    return list ? int(list->size()) : 12;
  }
  const base::Json& rows =
      base::valueAtKeyPath(model_->option, "[" + std::to_string(component) + "].subvalue");
  return rows.is_array() ? int(std::min(rows.size(), size_t(kMaxPickerRows))) : 0;
}

std::optional<std::string> TQSalesCarCoverView::pickerViewTitleForRow(ui::PickerView&, int row,
                                                                      int component) {
  if (!model_) return std::nullopt;
  if (isDateStep() && component == 1) {
    const auto* list = monthList();
    if (!list) return std::to_string(row + 1);
    // A row past the end of the list gets no title, which guards against a list shorter than the
    // row asked for.
    return size_t(row) < list->size() ? std::optional((*list)[size_t(row)]) : std::nullopt;
  }
  const base::Json& title =
      base::valueAtKeyPath(model_->option, "[" + std::to_string(component) + "].subvalue[" +
                                               std::to_string(row) + "].title");
  return base::isAbsentOrNull(title) ? std::nullopt : std::optional(base::stringValue(title));
}

void TQSalesCarCoverView::pickerViewDidSelectRow(ui::PickerView&, int row, int component) {
  // Only the year changes what another column offers. Other selections need no handling, since the
  // results are read from the picker when asked for.
  if (isDateStep() && component == 0) setMonthListForYearRow(row);
}

// ---- Text ----

void TQSalesCarCoverView::updateCounter() {
  // Counts the visible text, so a shortened record shows the length of the shortened part and not
  // that of the full text in uncutText_.
  labTextNum_->setText(std::to_string(base::utf16Length(tvInput_->text())) + "/1000");
  setNeedsLayout();
}

void TQSalesCarCoverView::textViewDidChange(ui::TextView& view) {
  // Once the dealer edits, the visible text becomes the answer and the longer recorded text is
  // dropped.
  uncutText_.reset();
  // Marked text is still being composed in an input method, for example pinyin not yet turned into
  // characters. Cutting it would break the composition, so the limit waits for a change without
  // marked text.
  if (!view.markedTextRange() && base::utf16Length(view.text()) > kMaxTextLength) {
    view.setText(base::utf16Prefix(view.text(), kMaxTextLength));
  }
  updateCounter();
}

std::optional<bool> TQSalesCarCoverView::textFieldShouldChangeCharactersInRange(
    ui::TextField& field, ui::Range range, const std::string& text) {
  if (!model_ || model_->key != kVincode) return true;
  size_t length = base::utf16Length(field.text());
  // Counts only units that exist in the field. With 17 units and a range at 15 of length 5, 2 are
  // removed, so inserting 3 makes 18. Limiting the location as well keeps the unsigned subtraction
  // from wrapping.
  size_t removed = std::min(range.length, length - std::min(range.location, length));
  if (length - removed + base::utf16Length(text) > kMaxVincodeLength) return false;
  return isPlainAlphanumeric(text);
}

// ---- Taps ----

void TQSalesCarCoverView::dismissSelf() {
  endEditing(true);
  setHidden(true);
  for (int column = 0; column < pickView_->numberOfComponents(); ++column) {
    if (pickView_->numberOfRowsInComponent(column) > 0) pickView_->selectRow(0, column, false);
  }
}

void TQSalesCarCoverView::blockTap(const ui::Point& pointInCard) {
  // The field is a direct child of the card, so its frame and the tap point share the same
  // coordinates.
  if (!model_ || model_->inputKind() != 6 || !tfInput_->frame().contains(pointInCard)) return;
  if (auto d = delegate()) d->salesCarCoverViewShouldShowSelectedCityView(*this);
}

void TQSalesCarCoverView::nextBtnDidClick() {
  tfInput_->endEditing(true);
  tvInput_->endEditing(true);
  // Hidden before the delegate is called, so an error that the delegate shows during the call
  // stays visible. Editing has also ended by then, so the inputs can be read in their final state.
  labErrorTips_->setHidden(true);
  if (auto d = delegate()) d->salesCarCoverViewdidClickNextBtn(*this);
}

void TQSalesCarCoverView::preBtnDidClick() {
  if (auto d = delegate()) d->salesCarCoverViewdidClickPreBtn(*this);
}

void TQSalesCarCoverView::photoPickerBtnDidClick() {
  if (auto d = delegate()) d->salesCarCoverViewDidClickPhotoPickerBtn(*this);
}

void TQSalesCarCoverView::albumPickerBtnDidClick() {
  if (auto d = delegate()) d->salesCarCoverViewDidClickAlbumPickerBtn(*this);
}

void TQSalesCarCoverView::uploadFailureLicenseImage() {
  auto title = btnLicense_->currentTitle();
  if (!title || title->empty()) return;
  if (auto d = delegate()) d->salesCarCoverViewDidClickUploadFailureLicense(*this);
}

// Swaps the picture for the two picker buttons without telling the delegate. The model keeps its
// recordValue, so currentResult still returns the old picture until it is given an uploaded URL.
void TQSalesCarCoverView::changeLicenseBtnDidClick() {
  btnChangeLicense_->setHidden(true);
  btnLicense_->setHidden(true);
  btnPhotoPicker_->setHidden(false);
  btnAlbumPicker_->setHidden(false);
  // Clears the mark of a failed upload, so the button no longer counts as waiting for a retry.
  btnLicense_->setTitle(std::nullopt, ui::ControlState::Normal);
}
