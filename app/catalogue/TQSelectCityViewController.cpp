#include "app/catalogue/TQSelectCityViewController.h"

#include "app/core/session/TQAreaModel.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"
#include "platform/ui/table_view_cell.h"

QV_REGISTER_CLASS(TQSelectCityViewController)

namespace {

constexpr double kTopBarHeight = 64;
constexpr double kRowHeight = 44;
// The cities offered until the picker lists the region database by level.
constexpr const char* kCityIds[] = {"110100", "310100", "440100", "440300", "330100", "510100"};

}  // namespace

std::shared_ptr<TQSelectCityViewController> TQSelectCityViewController::create(
    const ui::Rect& frame, unsigned dataSourceType, bool hasSearchButton,
    std::shared_ptr<TQAreaModel> currentArea) {
  return ui::makeView<TQSelectCityViewController>(frame, dataSourceType, hasSearchButton,
                                                  std::move(currentArea));
}

std::shared_ptr<TQSelectCityViewController> TQSelectCityViewController::create(
    const ui::Rect& frame, unsigned dataSourceType, unsigned /*locatingSaveType*/) {
  return ui::makeView<TQSelectCityViewController>(frame, dataSourceType, false, nullptr);
}

TQSelectCityViewController::TQSelectCityViewController(unsigned dataSourceType,
                                                       bool hasSearchButton,
                                                       std::shared_ptr<TQAreaModel> currentArea)
    : dataType_(dataSourceType),
      hasSearchButton_(hasSearchButton),
      currentArea_(std::move(currentArea)),
      mNewArea_(std::make_shared<TQAreaModel>()) {}

void TQSelectCityViewController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
  for (const char* id : kCityIds) {
    if (auto area = TQAreaModel::areaModelWithCityid(id)) cities_.push_back(std::move(area));
  }

  const double width = frame.width();
  const double height = frame.height();
  // The backdrop takes the taps that close the picker without a pick.
  auto backdrop = ui::Button::create(ui::ButtonType::Custom);
  backdrop->setFrame({0, 0, width, height});
  backdrop->setBackgroundColor(ui::Color::black().withAlpha(0.4));
  backdrop->setAlpha(0);
  backdrop->addTarget(this, &TQSelectCityViewController::closeSelf,
                      ui::ControlEvent::TouchUpInside);
  backdrop_ = backdrop;
  addSubview(backdrop_);

  panel_ = ui::View::create({width, 0, kPanelShare * width, height});
  panel_->setBackgroundColor(ui::Color::white());
  addSubview(panel_);
  auto bar = TQTopBar::create({0, 0, panel_->bounds().width(), kTopBarHeight});
  bar->setBackgroundColor(ui::Color::fromRGB(248, 248, 248));
  bar->btnTitle()->setTitle("选择城市", ui::ControlState::Normal);
  bar->btnTitle()->setTitleColor(ui::Color::fromRGB(20, 24, 35), ui::ControlState::Normal);
  panel_->addSubview(bar);

  table_ =
      ui::TableView::create({0, kTopBarHeight, panel_->bounds().width(), height - kTopBarHeight});
  table_->setRowHeight(kRowHeight);
  rows_ = std::make_shared<ui::TableViewCallbacks>();
  rows_->numberOfRowsInSection = [this](ui::TableView&, int) { return int(cities_.size()); };
  rows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
    auto cell = table.dequeueReusableCell("dentifier_label");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "dentifier_label");
    const auto& area = *cities_[path.row];
    cell->textLabel()->setText(area.cName.value_or(""));
    const bool chosen = currentArea_ && currentArea_->cid == area.cid;
    cell->textLabel()->setTextColor(chosen ? ui::Color::fromRGB(255, 102, 0)
                                           : ui::Color::fromRGB(20, 24, 35));
    return cell;
  };
  rows_->didSelectRow = [this](ui::TableView&, ui::IndexPath path) { pickCity(path.row); };
  table_->setDataSource(rows_);
  table_->setDelegate(rows_);
  panel_->addSubview(table_);

  ui::View::animate(kSlideDuration, [&] {
    backdrop_->setAlpha(1);
    panel_->setFrame({(1 - kPanelShare) * width, 0, kPanelShare * width, height});
  });
}

void TQSelectCityViewController::setDelegate(
    std::shared_ptr<TQSelectCityViewControllerDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQSelectCityViewController::setDelegate");
  delegate_ = delegate;
}

void TQSelectCityViewController::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  setIsSupportGesturesToBack(false);
}

void TQSelectCityViewController::pickCity(size_t index) {
  if (index >= cities_.size()) return;
  mNewArea_->setEqualToArea(*cities_[index]);
  closeSelfWithNewSelection(true);
}

void TQSelectCityViewController::closeSelf() { closeSelfWithNewSelection(false); }

void TQSelectCityViewController::closeSelfWithNewSelection(bool selected) {
  if (closing_) return;
  closing_ = true;
  if (auto listener = delegate()) {
    std::shared_ptr<TQAreaModel> reported;
    if (selected) {
      TQAreaModel::setRecentlyArea(mNewArea_);
      reported = mNewArea_;
    } else if (returnType_ != 1) {
      reported = TQAreaModel::currentArea();
      if (!reported) reported = std::make_shared<TQAreaModel>();
    }
    listener->selectCityViewController(*this, std::move(reported));
  }
  const double width = bounds().width();
  ui::View::animate(
      kSlideDuration,
      [&] {
        backdrop_->setAlpha(0);
        panel_->setFrame({width, 0, panel_->frame().width(), panel_->frame().height()});
      },
      [weak = weakSelf()](bool) {
        auto self = weak.lock();
        if (!self) return;
        if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self, 0);
      });
}
