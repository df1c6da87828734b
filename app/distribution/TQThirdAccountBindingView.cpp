/*
 * Builds the content of two views: an entry form whose block is two or three rows high, and a
 * fixed panel for an account that is already bound. Both factories store the model before building
 * subviews, because the subviews read the site from it. The form places rows by index and finds
 * some of their parts again by tag, so addRow, showVerCodeItem and fieldText depend on the same
 * tag constants. Showing or hiding the code row goes through showVerCodeItem, which ends in
 * layoutBlock to resize the block and move what lies below it. Taps are passed to a weakly held
 * delegate.
 */
#include "app/distribution/TQThirdAccountBindingView.h"

#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"

QV_REGISTER_CLASS(TQThirdAccountBindingView)
QV_REGISTER_CLASS(TQThirdAccountUnBindView)

namespace {

const ui::Color kBindingLineGrey = ui::Color::fromRGB(211, 211, 211);
const ui::Color kTextColour = ui::Color::fromRGB(51, 51, 51);
constexpr double kFieldLeft = 85;
constexpr double kCodeAreaWidth = 165;

std::shared_ptr<ui::View> line(const ui::Rect& frame) {
  auto view = ui::View::create(frame);
  view->setBackgroundColor(kBindingLineGrey);
  return view;
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, double size,
                                 const ui::Color& colour) {
  auto view = ui::Label::create(frame);
  view->setFont(ui::Font::systemFont(size));
  view->setTextColor(colour);
  view->setText(text);
  return view;
}

double bindingHairline() { return ui::Screen::main().hairline(); }

}  // namespace

std::shared_ptr<TQThirdAccountBindingView> TQThirdAccountBindingView::initWithAssistantModel(
    const ui::Rect& frame, std::shared_ptr<TQSaleCarAssistantModel> mBinding) {
  // The order matters: createSubViews takes its width from bounds(), so the frame must be set
  // first, and its placeholders come from mBinding_, so the model must be stored before that.
  auto view = std::make_shared<TQThirdAccountBindingView>();
  view->mBinding_ = std::move(mBinding);
  view->initWithFrame(frame);
  view->createSubViews();
  return view;
}

void TQThirdAccountBindingView::createSubViews() {
  const double width = bounds().width();
  addSubview(line({0, kBlockTop, width, bindingHairline()}));
  // The height of 0 is a start value; layoutBlock sets the real one when showVerCodeItem runs at
  // the end of this method.
  vContent_ = ui::View::create({0, kBlockTop + bindingHairline(), width, 0});
  vContent_->setBackgroundColor(ui::Color::white());
  vContent_->setClipsToBounds(true);
  addSubview(vContent_);
  // The conditional yields a temporary that the reference keeps alive to the end of the method. A
  // missing model gives a null site, and the fields then have no placeholder.
  const auto& site = mBinding_ ? mBinding_->mPlatform : nullptr;
  auto account = addRow(0, "账号", kAccountFieldTag, kAccountLineTag);
  auto password = addRow(1, "密码", kPasswordFieldTag, kPasswordLineTag);
  password->setSecureTextEntry(true);
  if (site) {
    const std::string name = site->nameCn.value_or("");
    account->setPlaceholder(name + "后台账号");
    password->setPlaceholder(name + "后台密码");
  }
  // Line tag 0 asks for no underline: this is the last row, and vLineBottom_ closes the block
  // below it.
  auto code = addRow(2, "验证码", kCodeFieldTag, 0);
  // The field is narrowed to make room for the picture area. At a width of 320 it gets 320 - 85 -
  // 165 = 70, so it ends at 155, where the area begins.
  code->setFrame({kFieldLeft, code->frame().minY(), width - kFieldLeft - kCodeAreaWidth, kRowHeight});
  code->setPlaceholder("输入验证码");

  auto area = ui::View::create({width - kCodeAreaWidth, code->frame().minY(), kCodeAreaWidth,
                                kRowHeight});
  area->setTag(kCodeAreaTag);
  area->setBackgroundColor(ui::Color::white());
  ivCode_ = ui::ImageView::create({0, 8, 100, 30});
  area->addSubview(ivCode_);
  vActive_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
  // Picture and indicator are both children of the area, so the centre can be copied as it is:
  // (50, 23) for a frame of {0, 8, 100, 30}.
  vActive_->setCenter(ivCode_->center());
  vActive_->setHidesWhenStopped(true);
  area->addSubview(vActive_);
  btnChange_ = ui::Button::create({105, 0, 55, kRowHeight});
  btnChange_->setBackgroundColor(ui::Color::white());
  btnChange_->titleLabel()->setFont(ui::Font::systemFont(15));
  btnChange_->setTitle("换一换", ui::ControlState::Normal);
  btnChange_->setTitleColor(kTextColour, ui::ControlState::Normal);
  btnChange_->addTarget(this, &TQThirdAccountBindingView::onClickChange,
                        ui::ControlEvent::TouchUpInside);
  area->addSubview(btnChange_);
  vContent_->addSubview(area);

  vLineBottom_ = line({0, 0, width, bindingHairline()});
  addSubview(vLineBottom_);
  btnBinding_ = ui::Button::create({15, 0, width - 30, kRowHeight});
  btnBinding_->setBackgroundColor(ui::Color::fromRGB(11, 149, 255));
  btnBinding_->layer()->setCornerRadius(2);
  btnBinding_->titleLabel()->setFont(ui::Font::systemFont(15));
  btnBinding_->setTitle("绑定账号", ui::ControlState::Normal);
  btnBinding_->addTarget(this, &TQThirdAccountBindingView::onClickBinding,
                         ui::ControlEvent::TouchUpInside);
  addSubview(btnBinding_);
  // Must stay last: it reaches layoutBlock, which moves vContent_, vLineBottom_ and btnBinding_,
  // so those have to exist by now. It also gives the block its first real height.
  showVerCodeItem(false);
}

std::shared_ptr<ui::TextField> TQThirdAccountBindingView::addRow(int row, const char* title,
                                                                 int fieldTag, int lineTag) {
  const double width = bounds().width();
  // A row starts below the earlier rows and one hairline for each of them. With a hairline of 0.5,
  // row 2 starts at 45 * 2 + 2 * 0.5 = 91.
  const double top = kRowHeight * row + row * bindingHairline();
  auto name = label({15, top, 60, kRowHeight}, title, 15, kTextColour);
  vContent_->addSubview(name);
  auto separator = line({75, top + 10, bindingHairline(), 25});
  vContent_->addSubview(separator);
  auto field = ui::TextField::create({kFieldLeft, top, width - kFieldLeft, kRowHeight});
  field->setFont(ui::Font::systemFont(15));
  field->setTextColor(kTextColour);
  field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  field->setTag(fieldTag);
  vContent_->addSubview(field);
  // Label and separator get tags just in the code row, because showVerCodeItem has to find them
  // there; the other two rows stay visible.
  if (row == 2) {
    name->setTag(kCodeLabelTag);
    separator->setTag(kCodeSeparatorTag);
  }
  if (lineTag != 0) {
    // The underline fills the hairline gap that the row offsets leave before the next row.
    auto under = line({15, top + kRowHeight, width - 15, bindingHairline()});
    under->setTag(lineTag);
    vContent_->addSubview(under);
  }
  return field;
}

void TQThirdAccountBindingView::showVerCodeItem(bool show) {
  showVerCode_ = show;
  // The password underline is in this list because it divides the password row from the code row.
  // With two rows, vLineBottom_ is the closing line.
  for (int tag : {kCodeFieldTag, kCodeLabelTag, kCodeSeparatorTag, kCodeAreaTag, kPasswordLineTag})
    if (auto view = vContent_->viewWithTag(tag)) view->setHidden(!show);
  layoutBlock();
}

void TQThirdAccountBindingView::layoutBlock() {
  const int rows = showVerCode_ ? 3 : 2;
  // Rows plus the hairlines between them. With a hairline of 0.5 that is 90.5 for two rows and 136
  // for three.
  const double block = kRowHeight * rows + (rows - 1) * bindingHairline();
  auto frame = vContent_->frame();
  frame.size.height = block;
  vContent_->setFrame(frame);
  vLineBottom_->setFrame({0, frame.maxY(), bounds().width(), bindingHairline()});
  auto button = btnBinding_->frame();
  // Counted from the top of this view, while the block starts at 10 plus a hairline, so the
  // visible gap above the button is a little under 10.
  button.origin.y = block + 20;
  btnBinding_->setFrame(button);
}

// Has to be followed by finishReloadVerCode, which enables the button again. The previous picture
// stays in place under the indicator meanwhile.
void TQThirdAccountBindingView::startReloadVerCode() {
  btnChange_->setEnabled(false);
  vActive_->startAnimating();
}

void TQThirdAccountBindingView::finishReloadVerCode(std::shared_ptr<ui::Image> image) {
  vActive_->stopAnimating();
  btnChange_->setEnabled(true);
  ivCode_->setImage(std::move(image));
}

std::string TQThirdAccountBindingView::fieldText(int tag) {
  // A missing view or one of another type casts to null, which gives an empty text instead of a
  // null access.
  auto field = std::dynamic_pointer_cast<ui::TextField>(vContent_->viewWithTag(tag));
  return field ? field->text() : std::string();
}

void TQThirdAccountBindingView::onClickBinding() {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  // Stays empty while the row is hidden, even if the field still holds text. A shown but blank
  // field gives an empty string, so the delegate can tell the two cases apart.
  std::optional<std::string> code;
  if (showVerCode_) code = fieldText(kCodeFieldTag);
  delegate->thirdAccountBindingView(*this, fieldText(kAccountFieldTag),
                                    fieldText(kPasswordFieldTag), code);
}

void TQThirdAccountBindingView::onClickChange() {
  if (auto delegate = delegate_.lock()) delegate->thirdAccountBindingViewDidChangeVerCode(*this);
}

std::shared_ptr<TQThirdAccountUnBindView> TQThirdAccountUnBindView::initWithAssistantModel(
    const ui::Rect& frame, std::shared_ptr<TQSaleCarAssistantModel> mBinding) {
  auto view = std::make_shared<TQThirdAccountUnBindView>();
  view->mBinding_ = std::move(mBinding);
  view->initWithFrame(frame);
  view->createSubViews();
  return view;
}

// Frames here are fixed offsets from the top. With a hairline of 0.5 the band runs from 144.5 to
// 189.5, its lower line ends at 190, and the hint follows at 200.
void TQThirdAccountUnBindView::createSubViews() {
  const double width = bounds().width();
  auto done = ui::ImageView::create(ui::Image::named("start_done"));
  done->setFrame({(width - 50) / 2, 25, 50, 50});
  addSubview(done);
  auto bound = label({(width - 100) / 2, 95, 100, 24}, "已绑定", 18, kTextColour);
  bound->setTextAlignment(ui::TextAlignment::Center);
  addSubview(bound);
  addSubview(line({0, 144, width, bindingHairline()}));
  auto band = ui::View::create({0, 144 + bindingHairline(), width, 45});
  band->setBackgroundColor(ui::Color::white());
  const auto& site = mBinding_ ? mBinding_->mPlatform : nullptr;
  // The account name is read once while building; a later change to the model does not reach this
  // label.
  band->addSubview(label({15, 0, width - 30, 45},
                         "账号       " + (site ? site->name.value_or("") : std::string()), 15,
                         kTextColour));
  addSubview(band);
  addSubview(line({0, band->frame().maxY(), width, bindingHairline()}));
  addSubview(label({15, 200, width - 30, 20}, "如果更换了密码，你可先“解除绑定”后重新绑定", 12,
                   ui::Color::fromRGB(102, 102, 102)));
}
