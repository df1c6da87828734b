/*
 * Builds a vertical menu of tappable rows and reports taps to a delegate. A preset menu first
 * gives the bar its width, then walks a table of entries with a running y, has
 * creatBarButtonWithFrame make each row, adds separator lines, and finally sets the height from
 * the y it reached. A row may carry a value label or a badge, tagged with the row's tag plus a
 * fixed offset; the two getInfoBarCount lookups depend on that same offset.
 */
#include "app/uikit/InfoBarView.h"

#include <algorithm>
#include <vector>

#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/ui/badge_view.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(InfoBarView)

namespace {

constexpr double kIconInset = 15;
constexpr double kTitleInset = 25;
constexpr double kArrowSize = 15;
// Measured from the bar's right edge to the arrow's left side, so a 15-point arrow ends 12 points
// before the edge.
constexpr double kArrowFromRight = 27;
constexpr double kValueX = 150;
// On a bar 320 wide the label is 135 wide and ends at 285, 8 points before the arrow at 293.
constexpr double kValueRightSpace = 185;
constexpr double kBadgeFromRight = 47;
constexpr double kDotSize = 8;
constexpr double kDotBeforeArrow = 16;
constexpr double kLineInset = 15;
const ui::Color kTitleColor = ui::Color::fromRGB(51, 51, 51);
const ui::Color kValueColor = ui::Color::fromRGB(141, 142, 144);
const ui::Color kHighlightColor = ui::Color::fromRGB(199, 199, 199);
const ui::Color kLineColor = ui::Color::fromRGB(209, 209, 209);
const ui::Color kRed = ui::Color::fromRGB(255, 74, 74);

// The main tab screen spans the screen's width.
double tabScreenWidth() { return ui::Screen::main().bounds().width(); }

struct MenuRow {
  const char* title;
  const char* image;
  unsigned style;
  int tag;
  const char* roleFilter;  // shown only for a role entry of this "modelremark"; null: always
};

// Whether the user's role entries hold one whose "modelremark" is `remark`.
bool hasRoleEntry(const UserInfoModel* user, const char* remark) {
  // Without a user or a list of roles nothing matches, so rows with a role filter stay hidden.
  if (!user || !user->rolelist.is_array()) return false;
  return std::ranges::any_of(user->rolelist, [remark](const base::Json& entry) {
    // The type and key checks must precede the indexing; entries of another shape are passed over.
    return entry.is_object() && entry.contains("modelremark") &&
           base::stringValue(entry["modelremark"]) == remark;
  });
}

}  // namespace

std::shared_ptr<InfoBarView> InfoBarView::initWithUserStyle(unsigned style) {
  auto bar = create({});
  // The rows are white themselves, so a clear bar lets the gaps between groups show what lies
  // behind.
  bar->setBackgroundColor(ui::Color::clear());
  bar->creatUserStyleViewWithUserStyle(style);
  return bar;
}

void InfoBarView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
}

void InfoBarView::setDelegate(std::shared_ptr<InfoBarViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "InfoBarView::setDelegate");
  delegate_ = delegate;
}

std::shared_ptr<ui::Button> InfoBarView::creatBarButtonWithFrame(const ui::Rect& frame,
                                                                 const std::string& tittle,
                                                                 const std::string& imageName,
                                                                 unsigned buttonStyle, int tag) {
  // The arrow and the value are placed by the bar's width, not the row's, so the bar needs its
  // width before this call: at width 0 the arrow would sit at x −27.
  const double barWidth = bounds().width();
  auto row = ui::Button::create(frame);
  row->setClipsToBounds(true);
  row->setBackgroundColor(ui::Color::white());
  row->setBackgroundImage(ImageUtil::imageWithColor(kHighlightColor, frame.size),
                          ui::ControlState::Highlighted);
  row->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  if (!imageName.empty()) row->setImage(ui::Image::named(imageName), ui::ControlState::Normal);
  row->setImageEdgeInsets({0, kIconInset, 0, 0});
  row->setTitle(tittle, ui::ControlState::Normal);
  row->titleLabel()->setFont(ui::Font::systemFont(15));
  row->setTitleColor(kTitleColor, ui::ControlState::Normal);
  row->setTitleEdgeInsets({0, kTitleInset, 0, 0});
  row->setTag(tag);
  row->addTarget(this, &InfoBarView::onClickInfoBarBtn, ui::ControlEvent::TouchUpInside);

  const double arrowX = barWidth - kArrowFromRight;
  auto arrow = ui::ImageView::create(
      {arrowX, (frame.height() - kArrowSize) / 2, kArrowSize, kArrowSize});
  arrow->setImage(ui::Image::named("set_arrow_right"));
  row->addSubview(arrow);

  if (buttonStyle == kValueStyle) {
    // Created without text; whoever fills it finds it by its tag. It stops a point short of the
    // row's bottom.
    auto value = ui::Label::create({kValueX, 0, barWidth - kValueRightSpace, frame.height() - 1});
    value->setBackgroundColor(ui::Color::clear());
    value->setFont(ui::Font::systemFont(15));
    value->setTextColor(kValueColor);
    value->setTextAlignment(ui::TextAlignment::Right);
    // A value longer than its fixed place (a car's full name) ends in an ellipsis.
    value->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    value->setTag(tag + kAccessoryTagOffset);
    row->addSubview(value);
  } else if (buttonStyle == kBadgeStyle) {
    // The badge is handed its row on creation, so there is no addSubview here.
    auto badge = ui::BadgeView::create(row, ui::BadgeAlignment::CenterRight);
    badge->setBadgePositionAdjustment({-kBadgeFromRight, 0});
    // A tap on the badge should count as a tap on the row.
    badge->setUserInteractionEnabled(false);
    badge->setTag(tag + kAccessoryTagOffset);
  }
  if (tag == kChatPointRowTag) {
    auto dot = ui::View::create({arrowX - kDotBeforeArrow, (frame.height() - kDotSize) / 2,
                                 kDotSize, kDotSize});
    dot->setBackgroundColor(kRed);
    dot->layer()->setCornerRadius(kDotSize / 2);
    // Starts hidden; vChatPoint_ is kept so that the dot can be shown later.
    dot->setHidden(true);
    row->addSubview(dot);
    vChatPoint_ = dot;
  }
  addSubview(row);
  return row;
}

std::shared_ptr<ui::Label> InfoBarView::getInfoBarCountLabelWithInfoBarButtonTag(int tag) {
  // Null for a row with a badge, where the cast fails, as well as for an unknown tag.
  return std::dynamic_pointer_cast<ui::Label>(getInfoBarCountBubbleWithInfoBarButtonTag(tag));
}

std::shared_ptr<ui::View> InfoBarView::getInfoBarCountBubbleWithInfoBarButtonTag(int tag) {
  return viewWithTag(tag + kAccessoryTagOffset);
}

void InfoBarView::onClickInfoBarBtn(ui::Control& sender) {
  auto* row = dynamic_cast<ui::Button*>(&sender);
  // The click check is consulted only for a real button; a refused click ends here without
  // reaching the delegate.
  if (!row || !OMG::isValidClick()) return;
  if (auto owner = delegate_.lock()) owner->infoBarViewOnClickInfoBarBtn(*this, *row);
}

// ---- Preset menus ----

void InfoBarView::creatUserStyleViewWithUserStyle(unsigned style) {
  // Any style other than the business one gets the plain menu. Its 225 is provisional: the height
  // is set again after the last row.
  if (style == kUserStyleBusiness) {
    creatUserStyleBusinessViewWithSize();
  } else {
    creatUserStyleNoneViewWithSize({tabScreenWidth(), 225});
  }
}

void InfoBarView::addLine(ui::View& to, double y, bool inset) {
  const double x = inset ? kLineInset : 0;
  // The line runs from x to the right edge, so the target needs its final width first: inset on
  // 320 points, it is 305 long.
  to.addSubview(ViewUtil::initLineWithFrame<ui::View>(
      {x, y, to.bounds().width() - x, ui::Screen::main().hairline()}, kLineColor));
}

void InfoBarView::creatUserStyleNoneViewWithSize(const ui::Size& size) {
  setFrame({frame().origin, size});
  static const MenuRow rows[] = {
      {"工具", "shop_list_tool", kBadgeStyle, 10018, nullptr},
      {"意见反馈", "shop_list_feedback", kBadgeStyle, 10014, nullptr},
      {"使用帮助", "shop_list_help", kBadgeStyle, 10011, nullptr},
      {"联系顾问", "shop_list_phone", kValueStyle, 10013, nullptr},
      {"设置", "shop_list_set", kBadgeStyle, 10008, nullptr},
  };
  const double hairline = ui::Screen::main().hairline();
  double y = 15;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const MenuRow& entry = rows[i];
    auto row = creatBarButtonWithFrame({0, y, size.width, kRowHeight}, entry.title, entry.image,
                                       entry.style, entry.tag);
    // Three groups: tools, feedback and help; the adviser; the settings.
    if (i == 0 || i >= 3) addLine(*row, 0, false);
    addLine(*row, kRowHeight - hairline, i < 2);
    // The gap follows the third and fourth rows. With row height H the tops are 15, 15 + H, 15 +
    // 2H, 30 + 3H and 45 + 4H.
    y = row->frame().maxY() + (i == 2 || i == 3 ? 15 : 0);
  }
  setFrame({frame().origin, {size.width, y + hairline}});
}

void InfoBarView::creatUserStyleBusinessViewWithSize() {
  const auto user = UserInfoModel::loadModel();
  std::vector<MenuRow> rows;
  // The wallet row leads the list only for a loaded user whose buyflag is 10.
  if (user && base::integerValue(user->buyflag) == 10)
    rows.push_back({"我的钱包", "shop_list_wallet", kBadgeStyle, 10015, nullptr});
  rows.insert(rows.end(), {
      {"员工管理", "shop_list_representative", kValueStyle, 10000, "销售代表"},
      {"店铺管理", "shop_list_shop", kValueStyle, 10012, "店铺管理"},
      {"数据统计", "shop_list_data", kBadgeStyle, 10006, "数据统计"},
      {"系统通知", "shop_list_notice", kValueStyle, 10007, nullptr},
      {"工具", "shop_list_tool", kBadgeStyle, 10018, nullptr},
      {"意见反馈", "shop_list_feedback", kBadgeStyle, 10014, nullptr},
      {"使用帮助", "shop_list_help", kBadgeStyle, 10011, nullptr},
      {"联系顾问", "shop_list_phone", kValueStyle, 10013, nullptr},
      {"设置", "shop_list_set", kBadgeStyle, 10008, nullptr},
  });
  const double width = tabScreenWidth();
  // Sets just the width, which the rows read; the height follows once they are counted.
  setFrame({frame().origin, {width, frame().height()}});
  const double hairline = ui::Screen::main().hairline();
  double y = 0;
  bool passedFirst = false;
  for (const MenuRow& entry : rows) {
    // Lines and gaps are chosen by title, so a title changed in the table must be changed in the
    // comparisons below too.
    const std::string title = entry.title;
    const bool shown = !entry.roleFilter || hasRoleEntry(user.get(), entry.roleFilter);
    std::shared_ptr<ui::Button> row;
    if (shown) {
      row = creatBarButtonWithFrame({0, y, width, kRowHeight}, entry.title, entry.image,
                                    entry.style, entry.tag);
      if (passedFirst) {
        // Rows that open a group get a full-width line, the others an inset one.
        const bool full = title == "工具" || title == "设置" || title == "联系顾问";
        addLine(*row, 0, !full);
      }
    }
    // Set by the first entry even when it is hidden, so the next shown row still gets its top
    // line.
    passedFirst = true;
    // The notices, help and adviser rows close their group, with a gap after it.
    if (title == "系统通知" || title == "使用帮助" || title == "联系顾问") {
      if (row) addLine(*row, kRowHeight - hairline, false);
      // The three closing entries have no role filter, so their height can be added without asking
      // whether they are shown.
      y += kRowHeight + 17;
    } else {
      // A hidden row takes no space and the next one moves up.
      y += shown ? kRowHeight : 0;
    }
  }
  setFrame({frame().origin, {width, y}});
  // The outer lines come after the rows, so they lie on top, and after setFrame, since addLine
  // measures the bar. The lower one starts a hairline above y to stay inside.
  addLine(*this, 0, false);
  addLine(*this, y - hairline, false);
}
