/*
 * Builds and lays out a header with a person row, a store button and three counter columns.
 * Construction creates the views and fills them from the user record; positions are worked out
 * later in layoutSubviews from the fitted text sizes. The refresh methods therefore change content
 * and then ask for a new layout. Button taps are turned into titles by tag and, like the person
 * and back taps, go to a weakly held delegate.
 */
#include "app/shop/TQShopHeadView.h"

#include <algorithm>

#include "app/core/session/UserInfoModel.h"
#include "app/uikit/FadeImageLoading.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/font.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQShopHeadView)

namespace {

constexpr double kPersonY = 80;
constexpr double kPersonHeight = 64;
constexpr double kRingX = 20;
constexpr double kRingSize = 64;
// The photo is 4 smaller than the ring, so an inset of 2 on each side centres it. The 2s in its
// frame depend on this difference.
constexpr double kPhotoSize = 60;
constexpr double kNameGap = 15;
constexpr double kCaptionsFromBottom = 15;
constexpr double kCounterGap = 10;
// The titles the header sends, by the tags of its buttons.
const char* const kTitles[] = {nullptr, TQShopHeadView::kStoreTitle, "店铺积分", "本地推荐", "异地推荐"};
// Index into kTitles. The column buttons take 2 to 4, so tags and array must be changed together.
constexpr int kStoreTag = 1;

std::optional<std::string> text(const base::Json& counters, const char* key) {
  // contains() comes before the lookup because indexing a const object with a missing key is not
  // allowed. The caller picks the replacement for an absent value.
  if (!counters.is_object() || !counters.contains(key) || base::isAbsentOrNull(counters[key]))
    return std::nullopt;
  return base::stringValue(counters[key]);
}

// A label moved so that its fitted text is centred at `x` with its bottom at `bottom`.
void placeFitted(ui::Label& label, double x, double bottom) {
  label.sizeToFit();
  const ui::Size size = label.frame().size;
  label.setFrame({x - size.width / 2, bottom - size.height, size.width, size.height});
}

}  // namespace

std::shared_ptr<TQShopHeadView> TQShopHeadView::create(const ui::Rect& frame,
                                                       std::shared_ptr<UserInfoModel> userInfoModel,
                                                       bool hasBackBtn) {
  auto header = std::make_shared<TQShopHeadView>();
  // The record and the back flag must be set before initWithFrame, which builds the subviews from
  // them straight away.
  header->userInfoModel_ = std::move(userInfoModel);
  header->hasBackBtn_ = hasBackBtn;
  header->initWithFrame(frame);
  return header;
}

void TQShopHeadView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  createSubViewsAndConstraints();
}

void TQShopHeadView::setDelegate(std::shared_ptr<TQShopHeadViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQShopHeadView::setDelegate");
  // Held weakly: the caller has to keep the delegate alive, or later taps go nowhere without an
  // error.
  delegate_ = delegate;
}

std::shared_ptr<ui::Label> TQShopHeadView::labelWithFont(const ui::Font& font,
                                                         const ui::Color& color, const char* text) {
  auto label = ui::Label::create();
  label->setFont(font);
  label->setTextColor(color);
  label->setBackgroundColor(ui::Color::clear());
  // A label made without text gets its size later, in layoutSubviews, once its text is known.
  if (text) {
    label->setText(text);
    label->sizeToFit();
  }
  return label;
}

void TQShopHeadView::createSubViewsAndConstraints() {
  const ui::Color white = ui::Color::white();
  setBackgroundColor(ui::Color::fromRGB(11, 149, 255));
  // Without a back button btnBack_ stays null, and layoutSubviews tests for that.
  if (hasBackBtn_) {
    btnBack_ = ui::Button::create();
    btnBack_->setImage(ui::Image::named("topbar_white_backbtn"), ui::ControlState::Normal);
    btnBack_->addTarget(this, &TQShopHeadView::backBtnDidClick, ui::ControlEvent::TouchUpInside);
    addSubview(btnBack_);
  }
  btnStore_ = ui::Button::create();
  btnStore_->setTitle(kStoreTitle, ui::ControlState::Normal);
  btnStore_->setTitleColor(white, ui::ControlState::Normal);
  btnStore_->titleLabel()->setFont(ui::Font::systemFont(15));
  btnStore_->setTag(kStoreTag);
  btnStore_->addTarget(this, &TQShopHeadView::btnDidClick, ui::ControlEvent::TouchUpInside);
  addSubview(btnStore_);

  vPerson_ = ui::View::create();
  vPerson_->setBackgroundColor(ui::Color::clear());
  addSubview(vPerson_);
  ivIcon_ = ui::ImageView::create({kRingX + 2, 2, kPhotoSize, kPhotoSize});
  // Half of 60 gives a radius of 30 and so a circle. The image is cut to it only because clipping
  // is switched on in the next step.
  ivIcon_->layer()->setCornerRadius(kPhotoSize / 2);
  ivIcon_->setClipsToBounds(true);
  vPerson_->addSubview(ivIcon_);
  // Added after the photo, so the ring is drawn over the photo's edge.
  ivRing_ = ui::ImageView::create({kRingX, 0, kRingSize, kRingSize});
  ivRing_->setImage(ui::Image::named("shop_circle"));
  vPerson_->addSubview(ivRing_);
  labName_ = labelWithFont(ui::Font::systemFont(18), white, nullptr);
  vPerson_->addSubview(labName_);
  ivMember_ = ui::ImageView::create();
  vPerson_->addSubview(ivMember_);
  labDealer_ = labelWithFont(ui::Font::systemFont(12), white, nullptr);
  vPerson_->addSubview(labDealer_);
  ivArrow_ = ui::ImageView::create(ui::Image::named("shop_arraw"));
  vPerson_->addSubview(ivArrow_);
  // The recognizer belongs to a subview of this header, so a strong pointer in its handler would
  // form a cycle that keeps the header alive.
  vPerson_->addGestureRecognizer(
      ui::TapGestureRecognizer::create([weak = weakSelf()](ui::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<TQShopHeadView>(weak.lock()))
          self->tapPersonInfoView();
      }));
  // A record without a name shows a blank until its first refresh.
  const auto& user = userInfoModel_;
  labName_->setText(user && user->MemberName ? *user->MemberName : " ");
  labDealer_->setText(user ? user->username.value_or("") : "");
  FadeImageLoading::setImageWithURL(*ivIcon_, user ? user->dPicUrl : std::nullopt,
                                    ui::Image::named("portrait_l"), false);
  showMemberMark();

  // These captions, the counters below them and kTitles from index 2 on must keep the same order:
  // the column at i shows captions[i] and reports kTitles[i + 2].
  const char* captions[] = {"店铺积分", "本地推荐", "异地推荐"};
  // Pointers to the members, so that the loop fills labScore_ and the other two directly.
  std::shared_ptr<ui::Label>* counters[] = {&labScore_, &labLocalCount_, &labRemoteCount_};
  for (int i = 0; i < 3; ++i) {
    captions_[i] = labelWithFont(ui::Font::systemFont(12), white, captions[i]);
    addSubview(captions_[i]);
    *counters[i] = labelWithFont(ui::Font::systemFont(15), white, "0");
    addSubview(*counters[i]);
    columnButtons_[i] = ui::Button::create();
    columnButtons_[i]->setBackgroundColor(ui::Color::clear());
    // Columns 0, 1 and 2 get tags 2, 3 and 4, as tag 1 belongs to the store button.
    columnButtons_[i]->setTag(i + 2);
    columnButtons_[i]->addTarget(this, &TQShopHeadView::btnDidClick,
                                 ui::ControlEvent::TouchUpInside);
  }
  for (auto& separator : separators_) {
    separator = ui::View::create();
    separator->setBackgroundColor(white.withAlpha(0.2));
    addSubview(separator);
  }
  // Over the counters, so that a tap anywhere on a column counts.
  for (const auto& button : columnButtons_) addSubview(button);
}

void TQShopHeadView::layoutSubviews() {
  View::layoutSubviews();
  const double width = bounds().width();
  if (btnBack_) {
    btnBack_->sizeToFit();
    btnBack_->setFrame({{20, 30}, btnBack_->frame().size});
  }
  btnStore_->sizeToFit();
  const ui::Size store = btnStore_->frame().size;
  // Right-aligned with a margin of 20, so the width must be fitted first. It sits at 30, level
  // with the back button, or at 40 when there is none.
  btnStore_->setFrame({width - 20 - store.width, hasBackBtn_ ? 30.0 : 40.0, store.width,
                       store.height});

  vPerson_->setFrame({0, kPersonY, width, kPersonHeight});
  const double ringCentreY = kRingSize / 2;
  labName_->sizeToFit();
  const ui::Size name = labName_->frame().size;
  const double textX = kRingX + kRingSize + kNameGap;
  // The ring's centre is at 32, so the name ends at 30 and the account name starts at 37. The two
  // lines grow away from the centre with their text.
  labName_->setFrame({textX, ringCentreY - 2 - name.height, name.width, name.height});
  const ui::Size mark = ivMember_->image() ? ivMember_->image()->size() : ui::Size{};
  // Follows the name's right edge and centre, so the name must be placed first. Without an image
  // the size is zero and the mark takes no room.
  ivMember_->setFrame({labName_->frame().maxX() + 5, labName_->center().y - mark.height / 2,
                       mark.width, mark.height});
  labDealer_->sizeToFit();
  labDealer_->setFrame({{textX, ringCentreY + 5}, labDealer_->frame().size});
  const ui::Size arrow = ivArrow_->frame().size;
  ivArrow_->setFrame({width - 15 - arrow.width, (kPersonHeight - arrow.height) / 2, arrow.width,
                      arrow.height});

  const double third = width / 3;
  const double captionBottom = bounds().height() - kCaptionsFromBottom;
  const std::shared_ptr<ui::Label> counters[] = {labScore_, labLocalCount_, labRemoteCount_};
  // Starts at the lowest possible value and ends as the top of the highest counter, which the
  // separators need.
  double countersTop = captionBottom;
  for (int i = 0; i < 3; ++i) {
    // Centre of each column: at a width of 375 a third is 125, and the centres are 62.5, 187.5 and
    // 312.5.
    const double x = third / 2 + third * i;
    placeFitted(*captions_[i], x, captionBottom);
    // Stacked upwards: the counter's bottom is 10 above the caption's top, so the caption has to
    // be placed before it.
    placeFitted(*counters[i], x, captions_[i]->frame().minY() - kCounterGap);
    countersTop = std::min(countersTop, counters[i]->frame().minY());
    const ui::Rect caption = captions_[i]->frame();
    const double top = counters[i]->frame().minY();
    // One tap area from the counter's top to the caption's bottom, as wide as the caption.
    columnButtons_[i]->setFrame({caption.minX(), top, caption.width(), caption.maxY() - top});
  }
  // Runs after the columns because countersTop is final only then. At a width of 375 the lines
  // stand at 125 and 250.
  for (int i = 0; i < 2; ++i)
    separators_[i]->setFrame({third * (i + 1), countersTop, 1, captionBottom - countersTop});
}

void TQShopHeadView::showMemberMark() {
  // Only the value 1 counts as paid; a missing record or any other value gives the other mark.
  const bool paid = userInfoModel_ && base::integerValue(userInfoModel_->ispaydealer) == 1;
  ivMember_->setImage(ui::Image::named(paid ? "shop_member" : "shop_unmember"));
  // The mark's frame takes its size from the image. refreshUIWithUserInfoModel relies on this call
  // too, to fit its new texts.
  setNeedsLayout();
}

void TQShopHeadView::refreshUIWithUserInfoModel(std::shared_ptr<UserInfoModel> userInfoModel) {
  // A null record is allowed: it empties both texts, leaves the placeholder photo and shows the
  // unpaid mark.
  userInfoModel_ = std::move(userInfoModel);
  const auto& user = userInfoModel_;
  labName_->setText(user ? user->MemberName.value_or("") : "");
  labDealer_->setText(user ? user->username.value_or("") : "");
  FadeImageLoading::setImageWithURL(*ivIcon_, user ? user->dPicUrl : std::nullopt,
                                    ui::Image::named("portrait_l"), false);
  showMemberMark();
}

void TQShopHeadView::refreshNumWithDict(const base::Json& counters) {
  labScore_->setText(text(counters, "availableintegral").value_or(" "));
  labLocalCount_->setText(text(counters, "localreccount").value_or(" "));
  labRemoteCount_->setText(text(counters, "remotereccount").value_or(" "));
  // The counters are centred by their fitted width, so going from "0" to "1280" needs new frames
  // for label, button and separators.
  setNeedsLayout();
}

void TQShopHeadView::btnDidClick(ui::Control& sender) {
  const int tag = sender.tag();
  // Index 0 of kTitles is null and cannot become a string, and 4 is the last index. Other tags are
  // dropped.
  if (tag < 1 || tag > 4) return;
  if (auto owner = delegate_.lock()) owner->headViewDidClickTitle(*this, kTitles[tag]);
}

void TQShopHeadView::backBtnDidClick() {
  if (auto owner = delegate_.lock()) owner->headViewDidClickBackBtn(*this);
}

void TQShopHeadView::tapPersonInfoView() {
  // Uses the same callback as the buttons, so the delegate tells the person row apart by its title
  // alone.
  if (auto owner = delegate_.lock()) owner->headViewDidClickTitle(*this, kPersonTitle);
}
