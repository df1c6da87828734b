/*
 * Builds the profile header in code from fixed distances and the navigator's width.
 * creatUserStyleViewWithUserStyle stores the user and picks one of three layouts; the trial and
 * business layouts both begin with creatDealerHeader and continue below it. Each layout sets the
 * view's frame itself and lays buttons over its pictures and texts to take the taps. Tags tell the
 * handlers which button was tapped, and a handler either informs the weakly held delegate or opens
 * another screen.
 */
#include "app/account/UserInfoView.h"

#include "app/account/AccountNavigation.h"
#include "app/account/TQUpdatePassword.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/uikit/BUIView.h"
#include "app/uikit/FadeImageLoading.h"
#include "platform/base/value.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(UserInfoView)

namespace {

constexpr double kUserBandHeight = 110;
const ui::Color kInfoBlue = ui::Color::fromRGB(11, 149, 255);
const ui::Color kText = ui::Color::fromRGB(51, 51, 51);
const ui::Color kUserInfoGrey = ui::Color::fromRGB(141, 142, 144);
const ui::Color kUserRed = ui::Color::fromRGB(255, 74, 74);
const ui::Color kGreen = ui::Color::fromRGB(76, 217, 100);
const ui::Color kUserLine = ui::Color::fromRGB(209, 209, 209);

// One device pixel in points: 0.5 at scale 2, about 0.33 at scale 3. Separators use it as their
// thickness.
double onePixel() { return 1 / ui::Screen::main().scale(); }

// The size is measured last, since it depends on the text and the font. Callers keep that size and
// set only the origin.
std::shared_ptr<ui::Label> fittedLabel(const std::string& text, const ui::Font& font,
                                       const ui::Color& colour) {
  auto label = ui::Label::create();
  label->setText(text);
  label->setFont(font);
  label->setTextColor(colour);
  label->setBackgroundColor(ui::Color::clear());
  label->sizeToFit();
  return label;
}

std::shared_ptr<ui::ImageView> picture(const char* name, const ui::Rect& frame) {
  auto view = ui::ImageView::create(ui::Image::named(name));
  view->setFrame(frame);
  return view;
}

std::shared_ptr<ui::View> line(const ui::Rect& frame, const ui::Color& colour) {
  auto view = ui::View::create(frame);
  view->setBackgroundColor(colour);
  return view;
}

// One entry of the membership row. The flag picks colour and icon; the tag places the entry (111
// left, 112 middle, 113 right) and tells onClickBtn which one was tapped.
struct Badge {
  const char* title;
  bool on;
  int tag;
};

}  // namespace

// Starts from an empty rectangle because each layout sets its own frame; a style without a layout
// keeps the zero size.
std::shared_ptr<UserInfoView> UserInfoView::create(long long style) {
  auto view = ui::makeView<UserInfoView>(ui::Rect{});
  view->creatUserStyleViewWithUserStyle(style, nullptr);
  return view;
}

std::string UserInfoView::roleNames(const UserInfoModel& user) {
  // Names follow the order of the ids, and an id outside the three known ones is skipped. Ids 5,
  // 7, 15 give "、信息员、评估师", and the return drops the leading separator to leave "信息员、评估师".
  std::string names;
  for (const auto& id : user.roleIdList()) {
    const char* name = id == "5"    ? "信息员"
                       : id == "10" ? "销售代表"
                       : id == "15" ? "评估师"
                                    : nullptr;
    if (name) names += std::string("、") + name;
  }
  // The separator takes several bytes, so its own size is cut off rather than one character; an
  // empty list has no separator to cut and is returned as it is.
  return names.empty() ? names : names.substr(std::string("、").size());
}

void UserInfoView::creatUserStyleViewWithUserStyle(long long style,
                                                   std::shared_ptr<UserInfoModel> user) {
  // Stored before any layout runs, because the layouts read the user from here and not from a
  // parameter.
  userInfo_ = std::move(user);
  const double width = account::navigatorBounds().size.width;
  if (style == 0) return creatUserStyleNoneView(width);
  if (style != 1) return;
  // The trial test comes before the broker test in creatUserStyleBusinessView, so a broker on
  // trial gets the trial panel. It also guarantees a user to the trial layout.
  if (userInfo_ && base::integerValue(userInfo_->trystatus) == 15)
    return creatUserStyleTestBusinessView(width);
  creatUserStyleBusinessView(width);
}

void UserInfoView::creatUserStyleNoneView(double width) {
  setFrame({0, 0, width, kVisitorHeight});
  setBackgroundColor(kInfoBlue);
  // Centred by its numbers: 28 above, 58 high and 28 below make the 114 of kVisitorHeight.
  auto avatar = picture("shop_visitor", {19, 28, 58, 58});
  auto title = fittedLabel("点击快速登录", ui::Font::boldSystemFont(17), ui::Color::white());
  title->setFrame({{avatar->frame().maxX() + 15, (kVisitorHeight - title->frame().size.height) / 2},
                   title->frame().size});
  // The login button takes the left two thirds and the application button the rest: at width 360,
  // 240 and 120.
  const double split = width * 2 / 3;
  auto login = ui::Button::create({0, 0, split, kVisitorHeight});
  login->setTag(kLoginTag);
  auto apply = ui::Button::create({split, 0, width - split, kVisitorHeight});
  apply->setTag(kApplyTag);
  apply->setTitle("申请账号", ui::ControlState::Normal);
  apply->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  apply->titleLabel()->setFont(ui::Font::boldSystemFont(17));
  for (const auto& button : {login, apply})
    button->addTarget(self(), &UserInfoView::onClickLoginBtn, ui::ControlEvent::TouchUpInside);
  // The order of adding is the stacking order: the login button comes after avatar and title, so
  // it lies over them and a tap on either reaches it.
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           avatar, title, login, line({split, 39, onePixel(), 35}, ui::Color::white()), apply})
    addSubview(view);
}

double UserInfoView::creatDealerHeader(double width) {
  // Stands in when there is no user, so the header is still laid out with empty texts. It must
  // outlive the reference below, hence a local of the whole method.
  const UserInfoModel empty;
  const UserInfoModel& user = userInfo_ ? *userInfo_ : empty;
  auto band = ui::View::create({0, 0, width, kUserBandHeight});
  band->setBackgroundColor(kInfoBlue);
  auto circle = picture("shop_circle", {15, (kUserBandHeight - 64) / 2, 64, 64});
  // A 60 point picture inset by 2 in the 64 point ring; the corner radius of 30 is half its side
  // and, with clipping, makes it round.
  auto avatar = ui::ImageView::create({2, 2, 60, 60});
  avatar->layer()->setCornerRadius(30);
  avatar->setClipsToBounds(true);
  FadeImageLoading::setImageWithURL(*avatar, user.dPicUrl, ui::Image::named("portrait_l"), true);
  circle->addSubview(avatar);
  band->addSubview(circle);
  band->addSubview(picture("shop_arraw", {width - 41, 41.5, 27, 27}));

  // Name and roles are runs of one label, so the smaller role text follows the name however long
  // it is. Without a known role the brackets are left out as well.
  ui::AttributedString name(user.MemberName.value_or(""), {.font = ui::Font::systemFont(15),
                                                           .foregroundColor = ui::Color::white()});
  if (const std::string roles = roleNames(user); !roles.empty())
    name.append(ui::AttributedString("（" + roles + "）", {.font = ui::Font::systemFont(12),
                                                           .foregroundColor = ui::Color::white()}));
  auto nameLabel = ui::Label::create();
  nameLabel->setAttributedText(name);
  nameLabel->sizeToFit();
  // The circle spans 23 to 87 in the band, so the name starts at 38 and the contact line ends at
  // 72, each 15 inside the circle's edge.
  nameLabel->setFrame(
      {{circle->frame().maxX() + 10, circle->frame().minY() + 15}, nameLabel->frame().size});
  band->addSubview(nameLabel);

  std::optional<std::string> contact;
  // An absent style must be kept apart from 0, which selects the mobile number. Absent or unknown
  // styles leave the contact line empty.
  if (!base::isAbsentOrNull(user.ContactStyle)) {
    switch (base::integerValue(user.ContactStyle)) {
      case 0:
        contact = user.contactmobile;
        break;
      case 5:
        contact = user.contacttel;
        break;
      case 10:
        contact = user.contact400tel;
        break;
      default:
        break;
    }
  }
  auto contactLabel =
      fittedLabel(contact.value_or(""), ui::Font::systemFont(13), ui::Color::white());
  contactLabel->setFrame(
      {{nameLabel->frame().minX(), circle->frame().maxY() - 15 - contactLabel->frame().size.height},
       contactLabel->frame().size});
  band->addSubview(contactLabel);
  // Added last and as large as the band, so a tap on avatar, name or arrow opens the same action
  // sheet.
  auto detail = ui::Button::create(band->bounds());
  detail->addTarget(self(), &UserInfoView::onClickDetailBtn, ui::ControlEvent::TouchUpInside);
  band->addSubview(detail);
  addSubview(band);

  auto account = fittedLabel(user.username.value_or(""), ui::Font::systemFont(15), kText);
  account->setFrame({{13, 124}, account->frame().size});
  // creatUserStyleBusinessView finds this label again by its tag to place the badges under it, so
  // the tag must stay unique among the header's views.
  account->setTag(1);
  addSubview(account);
  // The line's position depends on the measured label: with a height of 18 it lies at 124 + 18 +
  // 12 = 154, and at scale 2 the method answers 154.5.
  const double lineTop = account->frame().maxY() + 12;
  addSubview(line({0, lineTop, width, onePixel()}, kUserLine));
  return lineTop + onePixel();
}

// Needs a stored user, which the caller has checked. The notice band fills whatever the header
// leaves of kTrialHeight, so the total height stays 240 for any font height.
void UserInfoView::creatUserStyleTestBusinessView(double width) {
  setFrame({0, 0, width, kTrialHeight});
  setBackgroundColor(ui::Color::white());
  const double top = creatDealerHeader(width);
  auto band = ui::View::create({0, top, width, kTrialHeight - top});
  band->setBackgroundColor(ui::Color::fromRGB(250, 241, 214));

  // Every run carries the same paragraph style, so the line spacing holds across the changes of
  // font size. The line break after the days puts the closing advice on its own line.
  ui::ParagraphStyle spacing;
  spacing.lineSpacing = 6;
  ui::AttributedString text(
      "试用版还有",
      {.font = ui::Font::systemFont(15), .foregroundColor = kText, .paragraphStyle = spacing});
  text.append(ui::AttributedString(
      " " + base::stringValue(userInfo_->tryday) + " ",
      {.font = ui::Font::systemFont(20), .foregroundColor = kUserRed, .paragraphStyle = spacing}));
  text.append(ui::AttributedString(
      "天到期\n",
      {.font = ui::Font::systemFont(15), .foregroundColor = kText, .paragraphStyle = spacing}));
  text.append(ui::AttributedString("到期后将被关店，请上传资质申请正式版",
                                   {.font = ui::Font::systemFont(13),
                                    .foregroundColor = kUserInfoGrey,
                                    .paragraphStyle = spacing}));
  auto label = ui::Label::create();
  label->setNumberOfLines(0);
  label->setAttributedText(text);
  // Measured at the width the label will get, then centred by the fitted height; measuring at
  // another width could wrap the text differently.
  const ui::Size fitted = label->sizeThatFits({width - 20, band->frame().size.height});
  label->setFrame({10, (band->frame().size.height - fitted.height) / 2, width - 20, fitted.height});
  band->addSubview(label);
  band->addSubview(
      picture("set_arrow_right", {width - 27 - 15, (band->frame().size.height - 15) / 2, 15, 15}));
  auto tap = ui::Button::create(band->bounds());
  tap->addTarget(self(), &UserInfoView::onClickTrialBand, ui::ControlEvent::TouchUpInside);
  band->addSubview(tap);
  addSubview(band);
}

void UserInfoView::creatUserStyleBusinessView(double width) {
  // Kind 4 gets the shorter panel: the header alone, without the badge row.
  const bool broker = userInfo_ && base::integerValue(userInfo_->kindid) == 4;
  setFrame({0, 0, width, broker ? kBrokerHeight : kDealerHeight});
  setBackgroundColor(ui::Color::white());
  creatDealerHeader(width);
  if (broker) return;
  const UserInfoModel& user = *userInfo_;
  // A missing flag counts as 0, which leaves each of the three badges off.
  const auto number = [](const base::Json& value) {
    return base::isAbsentOrNull(value) ? 0 : base::integerValue(value);
  };
  // The three flags follow different rules: any nonzero value turns on the first, only 10 the
  // second and only 1 the third.
  const Badge badges[] = {{"保证金商家", number(user.isbailcar) != 0, 111},
                          {"免审商家", number(user.isfreetrial) == 10, 112},
                          {"付费会员", number(user.ispaydealer) == 1, 113}};
  const double nameBottom = viewWithTag(1)->frame().maxY();
  const double imageTop = nameBottom + 12;
  for (const auto& badge : badges) {
    auto label =
        fittedLabel(badge.title, ui::Font::systemFont(12), badge.on ? kGreen : kUserInfoGrey);
    // An entry is a 14 point icon, a gap of 5 and the text. With a text 60 wide on a width of 360,
    // an entry measures 79, so the middle one starts at 140.5 and the right one at 268.
    const double itemWidth = 14 + 5 + label->frame().size.width;
    const double x = badge.tag == 111   ? 13
                     : badge.tag == 113 ? width - 13 - itemWidth
                                        : (width - itemWidth) / 2;
    auto image = picture(badge.on ? "shop_checked" : "shop_unchecked", {x, imageTop, 14, 14});
    label->setFrame(
        {{x + 19, imageTop + (14 - label->frame().size.height) / 2}, label->frame().size});
    // The tap area runs from the account name down: 12 above the icon, its 14 and 12 below make
    // 38. It is added after icon and text so that it covers both.
    auto button = ui::Button::create({x, nameBottom, itemWidth, 38});
    button->setTag(badge.tag);
    button->addTarget(self(), &UserInfoView::onClickBtn, ui::ControlEvent::TouchUpInside);
    addSubview(image);
    addSubview(label);
    addSubview(button);
  }
  addSubview(line({0, kDealerHeight - onePixel(), width, onePixel()}, kUserLine));
}

void UserInfoView::onClickLoginBtn(ui::Control& sender) {
  if (!OMG::isValidClick(2.5)) return;
  // Login and application both end here; the delegate tells them apart by the button's tag. The
  // cast holds because only those two buttons are given this handler. With the delegate gone, the
  // tap does nothing.
  if (auto delegate = delegate_.lock())
    delegate->UserInfoView_onClickLoginBtn(*this, static_cast<ui::Button&>(sender));
}

void UserInfoView::onClickBtn(ui::Control& sender) {
  if (!OMG::isValidClick()) return;
  const int tag = sender.tag();
  // Turns the badge tag into the type the opened screen receives: 111 gives 0, 112 gives 1, 113
  // gives 2, and any other tag 3.
  const int type = tag == 111 ? 0 : tag == 112 ? 1 : tag == 113 ? 2 : 3;
  account::openFromRight(account::neighbourScreen("TQPromiseView", account::navigatorBounds(),
                                                  {{"promiseType", type}}));
}

void UserInfoView::onClickTrialBand() {
  account::openFromRight(account::neighbourScreen(
      "TQShopCredentialsDetailView", account::navigatorBounds(), base::Json::object()));
}

void UserInfoView::onClickDetailBtn() {
  if (!OMG::isValidClick(0.4)) return;
  auto sheet = ui::ActionSheet::create(std::nullopt, nullptr, "取消", std::nullopt,
                                       {"个人信息", "修改密码"});
  // The index follows the order of the titles above, so the two must change together. The callback
  // captures nothing from the panel.
  BUIView::showInView(*sheet, self(), [](long index) {
    std::shared_ptr<TQView> screen;
    if (index == 0) {
      screen = account::neighbourScreen("TQPersonalInfoView", account::navigatorBounds(),
                                        base::Json::object());
    } else if (index == 1) {
      // False selects the mode in which the user types the old password as well.
      screen = TQUpdatePassword::create(account::navigatorBounds(), false);
    }
    account::openFromRight(screen);
  });
}
