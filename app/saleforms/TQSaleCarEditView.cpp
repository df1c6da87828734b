#include "app/saleforms/TQSaleCarEditView.h"

#include <cstdio>

#include "app/core/network/APIHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/ConfigValues.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQPriceModel.h"
#include "app/records/TQSaleCarEditViewDelegate.h"
#include "app/saleforms/SaleCarEditRows.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/UIKitStyle.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQSaleCarEditView)

namespace rows = sale_edit_rows;

namespace {

constexpr double kCardGap = 15;
constexpr double kPhotoCardHeight = 97;

// A text of the record's value, or empty for none.
std::string editText(const std::optional<std::string>& text) { return text.value_or(""); }

}  // namespace

const std::vector<std::string>& TQSaleCarEditView::referencePriceKeys() {
  static const std::vector<std::string> keys{
      "brandid", "seriesid", "productid", "firstregtime", "drivemileage", "provinceid", "cityid"};
  return keys;
}

std::shared_ptr<TQSaleCarEditView> TQSaleCarEditView::create(
    const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> carInfoEdit, bool isRootViewShow,
    unsigned fromPage) {
  auto form = ui::makeView<TQSaleCarEditView>(frame);
  form->initWithModel(std::move(carInfoEdit), isRootViewShow, fromPage);
  return form;
}

std::shared_ptr<TQSaleCarEditView> TQSaleCarEditView::create() {
  return ui::makeView<TQSaleCarEditView>(ui::Screen::main().bounds());
}

TQSaleCarEditView::~TQSaleCarEditView() {
  if (isBuilt_) setKVOPrice(false, keys_);
}

void TQSaleCarEditView::viewdidLoad() {
  if (!isBuilt_) {
    // Made by name: the opener handed its values as screen arguments.
    const base::Json& arguments = screen_arguments::of(*this);
    if (auto delegate = screen_arguments::delegate<TQSaleCarEditViewDelegate>(*this, "delegate")) {
      delegate_ = delegate;
    }
    const base::Json& root = base::member(arguments, "isRootViewShow");
    initWithModel(screen_arguments::object<TQCarInfoEditModel>(*this, "mCarInfoEdit"),
                  base::isAbsentOrNull(root) || base::boolValue(root),
                  unsigned(base::integerValue(base::member(arguments, "fromPage"))));
  }
  TQView::viewdidLoad();
}

void TQSaleCarEditView::viewDidShow(bool animated) { TQView::viewDidShow(animated); }

std::shared_ptr<TQSaleCarEditViewDelegate> TQSaleCarEditView::delegate() const {
  return delegate_.lock();
}

void TQSaleCarEditView::setDelegate(const std::shared_ptr<TQSaleCarEditViewDelegate>& delegate) {
  delegate_ = delegate;
}

void TQSaleCarEditView::initWithModel(std::shared_ptr<TQCarInfoEditModel> carInfoEdit,
                                      bool isRootViewShow, unsigned fromPage) {
  fromPage_ = fromPage;
  isRootViewShow_ = isRootViewShow;
  keys_ = referencePriceKeys();
  mPrice_ = std::make_shared<TQPriceModel>();
  auto user = UserInfoModel::loadModel();
  isShowTestReportView_ = user && base::integerValue(user->bdpmstatue) == 1;
  isBusiness_ = UserInfoModel::currentUserType() == 1;
  isEditMode_ = carInfoEdit != nullptr;
  if (carInfoEdit) {
    mCarInfoEditOrigin_ = carInfoEdit;
    // The copy carries a salesperson of its own, empty when the car had none, so contact edits
    // have somewhere to go and never reach the given car.
    mCarInfoEdit_ = carInfoEdit->copyWithZone();
  } else {
    mCarInfoEdit_ = TQCarInfoEditModel::create();
  }
  initValue();
  initView();
  // The location row wrote the dealer's own province and city before the watch starts.
  setKVOPrice(true, keys_);
  isBuilt_ = true;
}

void TQSaleCarEditView::initValue() {
  const base::Json values = ConfigValues::filterValues();
  arrCarColors_ = base::member(values, "CarColors");
  dicCarColors_ = base::member(values, "CarColorsEx");
  dicCarColorsVaule_ = base::member(values, "FilterColorsEx");
  carPurposes_ = base::member(values, "CarPurposes");
}

void TQSaleCarEditView::initView() {
  const double width = bounds().width();
  setBackgroundColor(rows::kPageColour);

  vSelector_ = UISelectorView::create({0, 0, width, 216});
  vSelector_->setDelegate(self());
  vSelector_->setBackgroundColor(ui::Color::fromRGB(236, 236, 236));
  vSelector_->setColorSelector(uikit::accentBlue());
  vSelector_->setColorStateNormal(rows::kTitleColour);

  tbTop_ = TQTopBar::create({0, 0, width, 64});
  double topInset = 0;
  if (isRootViewShow_) {
    tbTop_->setRightTitle(isEditMode_ ? "完成" : "发布");
    tbTop_->btnTitle()->setTitle(isEditMode_ ? "编辑" : "商家卖车", ui::ControlState::Normal);
    tbTop_->setLetfTitle("返回");
    topInset = tbTop_->frame().maxY();
  }

  svMain_ = ui::ScrollView::create(bounds());
  const ui::EdgeInsets insets{topInset, 0, 0, 0};
  svMain_->setContentInset(insets);
  svMain_->setScrollIndicatorInsets(insets);
  svMain_->setClipsToBounds(true);
  svMain_->setBackgroundColor(rows::kPageColour);
  addSubview(svMain_);
  addSubview(tbTop_);

  initCarInfoView();

  auto keyboardOff = ui::Image::named("keboard_off_btn");
  const ui::Size offSize = keyboardOff ? keyboardOff->size() : ui::Size{};
  btnCloseKeyboard_ = ui::Button::create(
      ui::ButtonType::Custom,
      {width - offSize.width, bounds().height(), offSize.width + 10, offSize.height + 10});
  btnCloseKeyboard_->setImage(keyboardOff, ui::ControlState::Normal);
  btnCloseKeyboard_->setAlpha(0);
  addSubview(btnCloseKeyboard_);

  // A car already on the server shows its prices without waiting for a change.
  if (isEditMode_) getReferencePrice();
}

std::shared_ptr<ui::View> TQSaleCarEditView::makeCard(double y) {
  auto card = ui::View::create({0, y, svMain_->bounds().width(), 0});
  card->setBackgroundColor(ui::Color::white());
  rows::addLine(*card, {0, 0, card->bounds().width(), rows::hairlineWidth()});
  svMain_->addSubview(card);
  return card;
}

void TQSaleCarEditView::initCarInfoView() {
  initCarPhotoView();
  initCarBasicView();
  initCarLicenseView();
  initCarPriceView();
  initCarConect();
  svMain_->setContentSize({svMain_->bounds().width(), vCarConect_->frame().maxY() + kCardGap});
}

void TQSaleCarEditView::initCarPhotoView() {
  vCarPhoto_ = makeCard(kCardGap);
  vCarPhoto_->setFrame({0, kCardGap, svMain_->bounds().width(), kPhotoCardHeight});
  rows::addLineAbove(*vCarPhoto_, kPhotoCardHeight);
}

void TQSaleCarEditView::initCarBasicView() {
  carNote_ = false;
  vCarBasic_ = makeCard(vCarPhoto_->frame().maxY() + kCardGap);
}

void TQSaleCarEditView::initCarLicenseView() {
  vCarLicense_ = makeCard(vCarBasic_->frame().maxY() + kCardGap);
}

void TQSaleCarEditView::initCarConect() {
  vCarConect_ = makeCard(vCarPrice_->frame().maxY() + kCardGap);
}

void TQSaleCarEditView::setCarInfoTextField(ui::TextField& field, const std::string& first,
                                            const std::string& second, bool isCustomCar) {
  if (!isCustomCar) {
    field.setText(first + " " + second);
    return;
  }
  const auto& car = *mCarInfoEdit_;
  field.setText(editText(car.carname) + " " + editText(car.gearbox) + " " +
                editText(car.displacement) + "L");
  // A model typed in by hand has no reference price.
  loadReferencePrice(nullptr);
}

void TQSaleCarEditView::selectorViewDidSelectRow(UISelectorView&, int, int) {}

void TQSaleCarEditView::radioButtonAtIndex(AMRadioButton&, uint64_t, const std::string&) {}
