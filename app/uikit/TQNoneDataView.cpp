/*
 * Builds the empty-state page from a constant table with one row per style. create stores the
 * style, builds a container and then the parts, each placed from the frames of those built before
 * it, and last fills them from the style's row. updateUI then sets the button under the lowest
 * line that is visible. A tap passes from the button through a weak reference to onClickBtn, which
 * hands it to the stored callback.
 */
#include "app/uikit/TQNoneDataView.h"

#include <array>
#include <optional>

#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQNoneDataView)

namespace {

// One row of kStyles, where the position in the table is the style number.
struct Style {
  const char* picture;  // nullptr: none
  // Must not be null, since updateNoneDataViewUI makes a std::string of it without a check.
  const char* title;
  const char* content;  // nullptr: the second line is hidden
  const char* button;   // nullptr: no button
};

// clang-format off
constexpr std::array<Style, 15> kStyles = {{
    {"nodate_wangluobutong.png", "网络不通", "请检查网络是否链接", "重新加载"},
    {"nodate_wangluobutong.png", "加载失败", "请稍后重试", "重新加载"},
    {"nodate_wuche.png", "暂无收藏车辆", nullptr, nullptr},
    {"nodate_dianpu.png", "暂无收藏店铺", nullptr, nullptr},
    {"nodate_liulan.png", "暂无询价记录", "据说来看车砍价的都买车成功了", "看车砍价"},
    {"nodate_dingyue.png", "没有订阅的车源", "点击“＋”去添加一辆您关注的车吧", nullptr},
    {"404.png", "非常抱歉", "您浏览的页面不存在！", nullptr},
    {"nodate_liulan.png", "您还没有浏览的车", "上万辆优质好车，快去看看吧", "随便逛逛"},
    {"nodate_wuche.png", "您暂时还没有发布过车源", nullptr, "去发车"},
    {"nodate_liulan.png", "暂时没有消息通知", nullptr, nullptr},
    {"nodate_wuche.png", "暂无车源数据", nullptr, nullptr},
    {"nodate_wuche.png", "暂无搜索结果", nullptr, nullptr},
    {nullptr, "暂无车源攻略文章", nullptr, nullptr},
    {"strategy_comments_nodata.png", "沙发空空如也", "赶快发表评论抢占沙发吧", nullptr},
    {"nodate_wuche.png", "暂无车源数据", nullptr, "订阅列表"},
}};
// clang-format on

// Other styles: no picture, empty texts, the second line shown.
constexpr Style kUnknownStyle{nullptr, "", "", nullptr};
// An index into kStyles, so it has to follow its row if rows are inserted or reordered above it.
constexpr uint64_t kArrowStyle = 5;

const ui::Color kButtonColour = ui::Color::fromRGB(70, 128, 209);

}  // namespace

// At a width of 375 the factor is 1 and the picture 130 points square; at 414 it is 1.2 and the
// picture 156.
double TQNoneDataView::sizeFactor() {
  return ui::Screen::main().applicationFrame().width() >= 414 ? 1.2 : 1;
}

// The braced list is evaluated from left to right, and the parts depend on that: the title reads
// the picture's frame, the second line the title's, and the button the second line's. Reordering
// the calls would dereference a part that is still null.
std::shared_ptr<TQNoneDataView> TQNoneDataView::create(const ui::Rect& frame, uint64_t style) {
  auto view = ui::makeView<TQNoneDataView>(frame);
  view->style_ = style;
  // The container comes first because the picture and the text lines read its geometry.
  view->addSubview(view->createNoneView());
  for (const std::shared_ptr<ui::View>& part : std::initializer_list<std::shared_ptr<ui::View>>{
           view->createPromptImageView(), view->createTitleLabel(), view->createContentLabel(),
           view->createShowButton(), view->createAddAttentionImageView()}) {
    view->vNone_->addSubview(part);
  }
  view->updateNoneDataViewUI();
  return view;
}

std::shared_ptr<ui::View> TQNoneDataView::createNoneView() {
  if (vNone_) return vNone_;
  vNone_ = ui::View::create(bounds());
  // The view's own centre, in its superview's coordinates: the content shifts by the origin.
  vNone_->setCenter(center());
  vNone_->setBackgroundColor(ui::Color::clear());
  return vNone_;
}

std::shared_ptr<ui::ImageView> TQNoneDataView::createPromptImageView() {
  if (ivPrompt_) return ivPrompt_;
  const double k = sizeFactor();
  // The x of 0 is only a start value, replaced by the centring below.
  ivPrompt_ = ui::ImageView::create(ui::Rect{0, 75 * k, 130 * k, 130 * k});
  ivPrompt_->setBackgroundColor(ui::Color::clear());
  ViewUtil::setKz_centerX(*ivPrompt_, ViewUtil::kz_centerX(*vNone_));
  return ivPrompt_;
}

std::shared_ptr<ui::Label> TQNoneDataView::createTitleLabel() {
  if (!labTitle_) {
    const double k = sizeFactor();
    labTitle_ = makeLine(ivPrompt_->frame().maxY() + 20 * k, 20 * k, ui::Color::fromRGB(20, 24, 35),
                         ui::Font::systemFont(17));
  }
  return labTitle_;
}

std::shared_ptr<ui::Label> TQNoneDataView::createContentLabel() {
  if (!labContent_) {
    const double k = sizeFactor();
    labContent_ = makeLine(labTitle_->frame().maxY() + 10 * k, 20 * k,
                           ui::Color::fromRGB(113, 120, 134), ui::Font::systemFont(15));
  }
  return labContent_;
}

std::shared_ptr<ui::Label> TQNoneDataView::makeLine(double y, double height,
                                                    const ui::Color& colour,
                                                    const ui::Font& font) const {
  auto label = ui::Label::create({0, y, vNone_->frame().width(), height});
  label->setTextColor(colour);
  label->setFont(font);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setBackgroundColor(ui::Color::clear());
  ViewUtil::setKz_centerX(*label, ViewUtil::kz_centerX(*ivPrompt_));
  return label;
}

std::shared_ptr<ui::Button> TQNoneDataView::createShowButton() {
  if (btnShow_) return btnShow_;
  const double k = sizeFactor();
  btnShow_ = ui::Button::create(ui::ButtonType::System);
  btnShow_->setBackgroundColor(ui::Color::clear());
  btnShow_->layer()->setCornerRadius(5);
  btnShow_->layer()->setBorderWidth(1);
  btnShow_->layer()->setBorderColor(kButtonColour);
  // The vertical position is provisional: updateUI moves the button once it is known whether the
  // second line shows.
  btnShow_->setFrame(
      {(frame().width() - 120 * k) / 2, labContent_->frame().maxY() + 40 * k, 120 * k, 36 * k});
  ViewUtil::setKz_centerX(*btnShow_, ViewUtil::kz_centerX(*ivPrompt_));
  btnShow_->setTitleColor(kButtonColour, ui::ControlState::Normal);
  btnShow_->titleLabel()->setFont(ui::Font::systemFont(15));
  // Stays hidden unless the style's row has a button text.
  btnShow_->setHidden(true);
  // The view owns the button and the button its handler, so a shared pointer captured here would
  // close a cycle and keep the page alive.
  std::weak_ptr<TQNoneDataView> weak = weakSelf();
  btnShow_->addTarget(
      this,
      [weak](ui::Control& sender, const ui::Event*) {
        if (auto view = weak.lock()) view->onClickBtn(static_cast<ui::Button&>(sender));
      },
      ui::ControlEvent::TouchUpInside);
  return btnShow_;
}

std::shared_ptr<ui::ImageView> TQNoneDataView::createAddAttentionImageView() {
  if (ivAttention_) return ivAttention_;
  // Fixed points, not multiplied by sizeFactor: in a 375 wide view the arrow spans 270 to 350, 25
  // short of the right edge.
  ivAttention_ = ui::ImageView::create(ui::Rect{frame().width() - 105, 15, 80, 97});
  ivAttention_->setHidden(true);
  ivAttention_->setBackgroundColor(ui::Color::clear());
  ivAttention_->setImage(ui::Image::named("nodate_arrow"));
  return ivAttention_;
}

void TQNoneDataView::updateNoneDataViewUI() {
  // A style of 15 or more must not index the table. Its substitute has an empty but non-null
  // second line, which therefore stays visible and counts in the button's placing.
  const Style& style = style_ < kStyles.size() ? kStyles[style_] : kUnknownStyle;
  ivPrompt_->setImage(style.picture ? ui::Image::named(style.picture) : nullptr);
  labTitle_->setText(std::string(style.title));
  labContent_->setHidden(!style.content);
  if (style.content) labContent_->setText(std::string(style.content));
  if (style.button) {
    btnShow_->setHidden(false);
    btnShow_->setTitle(std::string(style.button), ui::ControlState::Normal);
  }
  if (style_ == kArrowStyle) ivAttention_->setHidden(false);
  // Comes last because updateUI reads whether the second line is hidden.
  updateUI();
}

void TQNoneDataView::updateUI() {
  const double below =
      labContent_->isHidden() ? labTitle_->frame().maxY() : labContent_->frame().maxY();
  // With factor 1 the button's bottom edge lands at 275 + 70 = 345 with a second line, and at 245
  // + 70 = 315 without.
  ViewUtil::setMaxY(*btnShow_, below + 70 * sizeFactor());
}

void TQNoneDataView::onClickBtn(ui::Button& button) {
  if (!callBackBlock_) return;
  // The callback may drop the last reference to this page or set another callback. The two local
  // copies keep the view and the running function alive until the call returns.
  auto keep = self();
  auto block = callBackBlock_;
  block(button);
}
