/*
 * Collects a car model by hand: a name, one of two gearboxes and a displacement picked on a digit
 * wheel. Input stays in the controls until the right top-bar button starts the check; rows left
 * empty get a red title, and a toast gives their number. A complete form is copied into a
 * dictionary for the delegate and into the screen's car model, which the album screen then
 * receives. Handlers find titles and buttons by tag, so the tags tie the layout to the behaviour.
 */
#include "app/publishing/TQAutonomyAddView.h"

#include "app/photos/TQAllPhotosView.h"
#include "app/records/TQAutonomyViewDelegate.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/text.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/touch.h"

QV_REGISTER_CLASS(TQAutonomyAddView)

namespace {

constexpr double kEntryRowHeight = 50;
const ui::Color kEntryDark = ui::Color::fromRGB(51, 51, 51);
constexpr const char* kManual = "手动";
constexpr const char* kAutomatic = "自动";

}  // namespace

void TQAutonomyAddView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  // One model serves the screen for its whole life. Confirming again after a return from the album
  // overwrites the fields of the same object that the earlier album was given.
  mCarInfoEdit_ = TQCarInfoEditModel::create();
  initView();
}

void TQAutonomyAddView::initView() {
  const double width = bounds().size.width;
  setBackgroundColor(ui::Color::white());
  tbTop_ = TQTopBar::create({0, 0, width, 64});
  tbTop_->btnTitle()->setTitle("添加车型", ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  tbTop_->setRightTitle("确定");
  // onClickTopBar() tells the two buttons apart by these tags: 1 leaves the screen, 2 confirms.
  tbTop_->btnLeft()->setTag(1);
  tbTop_->btnRight()->setTag(2);
  for (const auto& button : {tbTop_->btnLeft(), tbTop_->btnRight()})
    button->addTarget(this, &TQAutonomyAddView::onClickTopBar, ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);
  // title() and gearboxButton() search inside vRows_, so they can't be used until this assignment
  // is done, which rules them out within creatTransmissionView().
  vRows_ = creatTransmissionView({0, 64, width, 200});
  addSubview(vRows_);
  // The view holds the recognizer and the recognizer holds this closure; a strong pointer here
  // would form a cycle and keep the screen alive.
  auto tap = ui::TapGestureRecognizer::create([weak = weakSelf()](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->closeKeyboard();
  });
  tap->setDelegate(std::static_pointer_cast<TQAutonomyAddView>(self()));
  addGestureRecognizer(tap);
}

void TQAutonomyAddView::viewdidLoad() {
  TQView::viewdidLoad();
  // The keyboard opens with the screen: the field can take it once the screen is on the stack.
  tfName_->becomeFirstResponder();
}

std::shared_ptr<ui::View> TQAutonomyAddView::creatTransmissionView(const ui::Rect& frame) {
  const double width = frame.size.width;
  auto rows = ui::View::create(frame);
  const char* names[] = {"车型:", "变速箱:", "排  量:"};
  std::shared_ptr<ui::Button> strips[3];
  for (int row = 0; row < 3; ++row) {
    auto btnMessage = ui::Button::create({0, kEntryRowHeight * row, width, kEntryRowHeight});
    rows->addSubview(btnMessage);
    rows->addSubview(ViewUtil::initLineWithFrame<ui::View>(
        {15, btnMessage->frame().maxY() - 1, width - 15, 1}, ui::Color::fromRGB(209, 209, 209)));
    auto title = ui::Label::create({12, 10, 75, 30});
    title->setFont(ui::Font::systemFont(14));
    title->setTextColor(kTitleColor);
    // A title's tag is its row's input tag plus kTitleOffset. The gearbox row gets 100000 + 100000
    // + 1 = 200001, which title(kGearboxTag) reaches as 100001 + 100000. The order of the names
    // must therefore follow the order of the input tags.
    title->setTag(kTitleOffset + kNameTag + row);
    title->setText(names[row]);
    btnMessage->addSubview(title);
    strips[row] = btnMessage;
  }
  auto shared = std::static_pointer_cast<TQAutonomyAddView>(self());

  tfName_ = ui::TextField::create({5, 9, width, 35});
  tfName_->setFont(ui::Font::systemFont(15));
  tfName_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
  tfName_->setTag(kNameTag);
  // The field lies over the row's title, so an empty left view 75 points wide pushes the typed
  // text past it. The hint below starts at the same 75 points to line up with that text.
  tfName_->setLeftView(ui::View::create({0, 0, 75, 35}));
  tfName_->setLeftViewMode(ui::TextFieldViewMode::Always);
  tfName_->setDelegate(shared);
  auto hint = ui::Label::create({75, 0, width - 40, 35});
  hint->setFont(ui::Font::systemFont(11));
  hint->setTextColor(ui::Color::fromRGB(199, 199, 199));
  hint->setTag(kHintTag);
  hint->setText("例如：马自达6 2007款");
  tfName_->addSubview(hint);
  strips[0]->addSubview(tfName_);

  // The first button spans 90 to 162, so with the gap of 9 the second starts at 171.
  double x = 90;
  for (const auto& [tag, name] : {std::pair{kManualTag, kManual}, {kAutomaticTag, kAutomatic}}) {
    auto choice = ui::Button::create({x, 1, 72, 50});
    choice->setTag(tag);
    choice->setTitle(name, ui::ControlState::Normal);
    choice->titleLabel()->setFont(ui::Font::systemFont(15));
    choice->setTitleColor(kEntryDark, ui::ControlState::Normal);
    choice->setImage(ui::Image::named("vehicle_circle"), ui::ControlState::Normal);
    choice->setImage(ui::Image::named("vehicle_circle_h"), ui::ControlState::Selected);
    choice->setImage(ui::Image::named("vehicle_circle_h"), ui::ControlState::Highlighted);
    choice->setImageEdgeInsets({1, -10, 0, 0});
    choice->addTarget(this, &TQAutonomyAddView::onClickTransmissionBtn,
                      ui::ControlEvent::TouchUpInside);
    strips[1]->addSubview(choice);
    x = choice->frame().maxX() + 9;
  }

  tfDisplacement_ = ui::TextField::create({80, 1, 130, 50});
  tfDisplacement_->setTextAlignment(ui::TextAlignment::Center);
  tfDisplacement_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
  tfDisplacement_->setTag(kDisplacementTag);
  tfDisplacement_->setDelegate(shared);
  strips[2]->addSubview(tfDisplacement_);
  auto unit = ui::Label::create({tfDisplacement_->frame().maxX() + 1, 2, 20, 49});
  unit->setText("L");
  strips[2]->addSubview(unit);

  std::vector<std::string> digits;
  for (int digit = 0; digit <= 9; ++digit) digits.push_back(std::to_string(digit));
  vSelector_ = UISelectorView::create({0, 0, width, 150});
  // The middle column holds nothing but the dot, so the digits come from components 0 and 2.
  // selectorViewDidSelectRow() relies on this order.
  vSelector_->setDataSource(
      std::make_shared<wheel::Columns>(wheel::Columns{digits, {"."}, digits}));
  vSelector_->setColorSelector(ui::Color::fromRGB(11, 149, 255));
  vSelector_->setColorStateNormal(kEntryDark);
  vSelector_->setColorStateSelected(ui::Color::white());
  vSelector_->setBackgroundColor(ui::Color::fromRGB(199, 199, 199));
  vSelector_->setDelegate(shared);
  // The wheel replaces the keyboard for this field: focusing the field brings it up, and
  // closeKeyboard() takes it away again.
  tfDisplacement_->setInputView(vSelector_);
  return rows;
}

std::shared_ptr<ui::Label> TQAutonomyAddView::title(int inputTag) const {
  return std::dynamic_pointer_cast<ui::Label>(vRows_->viewWithTag(inputTag + kTitleOffset));
}

// Gives null if the view found is not a button. The callers here use the result unchecked, so
// kManualTag and kAutomaticTag must both stay in the rows.
std::shared_ptr<ui::Button> TQAutonomyAddView::gearboxButton(int tag) const {
  return std::dynamic_pointer_cast<ui::Button>(vRows_->viewWithTag(tag));
}

void TQAutonomyAddView::closeKeyboard() {
  tfName_->resignFirstResponder();
  tfDisplacement_->resignFirstResponder();
}

// The closing tap is taken just on the screen's bare background. A touch that lands on a row, a
// field or the top bar has another view as its target and is left to that view.
std::optional<bool> TQAutonomyAddView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&,
                                                                           const ui::Touch& touch) {
  return touch.view().get() == this;
}

void TQAutonomyAddView::onClickTopBar(ui::Control& button) {
  auto navigator = TQViewController::sharedNavigator();
  if (button.tag() == 1) {
    // Leaving this way tells the delegate nothing and leaves the model as it was.
    if (navigator) navigator->closeView(self(), 4);
    return;
  }
  if (button.tag() == 2) confirm();
}

void TQAutonomyAddView::onClickTransmissionBtn(ui::Control& button) {
  closeKeyboard();
  // Setting both buttons in one pass keeps the choice exclusive. Tapping the button that is
  // already selected leaves it selected, so a gearbox can be switched but not cleared.
  for (int tag : {kManualTag, kAutomaticTag}) gearboxButton(tag)->setSelected(tag == button.tag());
  title(kGearboxTag)->setTextColor(kTitleColor);
}

std::optional<bool> TQAutonomyAddView::textFieldShouldChangeCharactersInRange(
    ui::TextField& field, ui::Range range, const std::string& replacement) {
  if (&field == tfName_.get()) {
    title(kNameTag)->setTextColor(kTitleColor);
    // This runs before the edit is applied, so field.text() is still the old text. Range lengths
    // count UTF-16 units, not bytes: deleting the whole of "马自达6" has a range of 4, equal to its
    // UTF-16 length, and the hint comes back. Typing or a partial deletion hides it.
    const bool emptied = base::utf16Length(field.text()) == range.length && replacement.empty();
    tfName_->viewWithTag(kHintTag)->setHidden(!emptied);
  }
  return true;
}

void TQAutonomyAddView::selectorViewDidSelectRow(UISelectorView& selector, int row, int component) {
  // The component indexes wheelRows_, which has three entries.
  if (component < 0 || component > 2) return;
  wheelRows_[component] = row;
  const auto& columns = *selector.dataSource();
  // The wheel reports one column at a time, so the other digit comes from the remembered rows.
  // With rows 2 and 0 the text is "2.0"; if just the last column has moved, to 5, it is "0.5".
  const std::string value =
      columns[0][size_t(wheelRows_[0])] + "." + columns[2][size_t(wheelRows_[2])];
  // 0.0 is no displacement: the row counts as not filled.
  tfDisplacement_->setText(value == "0.0" ? "" : value);
  tfDisplacement_->setFont(ui::Font::systemFont(15));
  title(kDisplacementTag)->setTextColor(kTitleColor);
}

void TQAutonomyAddView::confirm() {
  closeKeyboard();
  const bool manual = gearboxButton(kManualTag)->isSelected();
  std::vector<int> missing;
  if (tfName_->text().empty()) missing.push_back(kNameTag);
  if (tfDisplacement_->text().empty()) missing.push_back(kDisplacementTag);
  // No gearbox is preset, so both buttons are unselected until the first tap.
  if (!manual && !gearboxButton(kAutomaticTag)->isSelected()) missing.push_back(kGearboxTag);
  if (!missing.empty()) {
    AMToastView::toastView()->showMessage("还有" + std::to_string(missing.size()) + "项未填写",
                                          ui::Image::named(AMToastView::kErrorIconName), 2);
    // The red stays until the row is touched again: each input's own handler sets its title back
    // to kTitleColor.
    for (int tag : missing) title(tag)->setTextColor(kMissingColor);
    return;
  }
  const std::string gearbox = manual ? kManual : kAutomatic;
  dicCarModel_ = {{"CarName", tfName_->text()},
                  {"Gearbox", gearbox},
                  {"Displacement", tfDisplacement_->text()}};
  mCarInfoEdit_->carname = tfName_->text();
  mCarInfoEdit_->gearbox = gearbox;
  mCarInfoEdit_->displacement = tfDisplacement_->text();
  // The delegate hears of the result before the album opens, and also when there is no navigator
  // to open it with.
  if (auto delegate = delegate_.lock())
    delegate->TQAutonomyAddViewDidFinishEditCarInfo(*this, dicCarModel_);
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto album = TQAllPhotosView::create(bounds(), mCarInfoEdit_);
  album->setPreView(preView_.lock());
  navigator->openView(album, 4, 0);
}
