/*
 * Helpers that read, move, search, dress and dump views, holding no state of their own. The frame
 * setters go through changeFrame, the screen positions through sumUpTheTree and the downward
 * searches through findInTree, so a change in one of those reaches all its callers. The dumps walk
 * the tree parent first, in subview order. The keyboard helpers are separate steps:
 * observeKeyboard delivers the events, and a handler can then use raiseAboveKeyboard or
 * setBottomInset.
 */
#include "app/uikit/ViewUtil.h"

#include <functional>

#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace {

// Sum of `part` over the view and its ancestors, less the scroll views' offsets when asked.
double sumUpTheTree(const ui::View& view, bool lessScrollOffsets, bool horizontal) {
  double sum = 0;
  for (const ui::View* v = &view; v; v = v->superview().get()) {
    const ui::Rect frame = v->frame();
    sum += horizontal ? frame.minX() : frame.minY();
    if (!lessScrollOffsets) continue;
    // The starting view's own offset counts too if it scrolls. A plain view at y 300 in a scroll
    // view at y 64, scrolled down by 100, gives 364 without the offsets and 264 with them.
    if (const auto* scroll = dynamic_cast<const ui::ScrollView*>(v)) {
      sum -= horizontal ? scroll->contentOffset().x : scroll->contentOffset().y;
    }
  }
  return sum;
}

// Depth first, pre-order, the view itself first.
std::shared_ptr<ui::View> findInTree(ui::View& view,
                                     const std::function<bool(const ui::View&)>& matches) {
  if (matches(view)) return view.sharedFromThis();
  for (const auto& subview : view.subviews()) {
    if (auto found = findInTree(*subview, matches)) return found;
  }
  return nullptr;
}

// Reads the frame once and writes it back once.
template <typename Change>
void changeFrame(ui::View& view, Change change) {
  ui::Rect frame = view.frame();
  change(frame);
  view.setFrame(frame);
}

}  // namespace

void ViewUtil::setMinX(ui::View& view, double x) {
  changeFrame(view, [x](ui::Rect& f) { f.origin.x = x; });
}
void ViewUtil::setMinY(ui::View& view, double y) {
  changeFrame(view, [y](ui::Rect& f) { f.origin.y = y; });
}
void ViewUtil::setMaxX(ui::View& view, double x) {
  // Moves the view and keeps its width: a right edge of 320 on a view 50 wide puts the origin at
  // 270.
  changeFrame(view, [x](ui::Rect& f) { f.origin.x = x - f.width(); });
}
void ViewUtil::setMaxY(ui::View& view, double y) {
  changeFrame(view, [y](ui::Rect& f) { f.origin.y = y - f.height(); });
}
void ViewUtil::setWidth(ui::View& view, double width) {
  // The origin stays, so the right edge is what moves.
  changeFrame(view, [width](ui::Rect& f) { f.size.width = width; });
}
void ViewUtil::setHeight(ui::View& view, double height) {
  changeFrame(view, [height](ui::Rect& f) { f.size.height = height; });
}
void ViewUtil::setOrigin(ui::View& view, const ui::Point& origin) {
  changeFrame(view, [&origin](ui::Rect& f) { f.origin = origin; });
}
void ViewUtil::setSize(ui::View& view, const ui::Size& size) {
  changeFrame(view, [&size](ui::Rect& f) { f.size = size; });
}
void ViewUtil::setKz_centerX(ui::View& view, double x) { view.setCenter({x, view.center().y}); }
void ViewUtil::setKz_centerY(ui::View& view, double y) { view.setCenter({view.center().x, y}); }

// The centre in the view's own coordinates, the place for a centred subview, whereas center() is
// measured in the superview.
ui::Point ViewUtil::centerBounds(const ui::View& view) {
  return {view.bounds().width() / 2, view.bounds().height() / 2};
}

double ViewUtil::ttScreenX(const ui::View& view) { return sumUpTheTree(view, false, true); }
double ViewUtil::ttScreenY(const ui::View& view) { return sumUpTheTree(view, false, false); }
double ViewUtil::screenViewX(const ui::View& view) { return sumUpTheTree(view, true, true); }
double ViewUtil::screenViewY(const ui::View& view) { return sumUpTheTree(view, true, false); }

ui::Rect ViewUtil::screenFrame(const ui::View& view) {
  return {screenViewX(view), screenViewY(view), width(view), height(view)};
}

// Prefers the root controller's view and falls back to the window itself; nullptr when there is no
// key window, so callers must check.
std::shared_ptr<ui::View> ViewUtil::applicationView() {
  auto window = ui::Window::keyWindow();
  if (!window) return nullptr;
  if (auto root = window->rootViewController()) return root->view();
  return window;
}

std::shared_ptr<ui::View> ViewUtil::subviewWithFirstResponder(ui::View& view) {
  return findInTree(view, [](const ui::View& v) { return v.isFirstResponder(); });
}

// The search begins with the view itself, which is returned if it matches.
std::shared_ptr<ui::View> ViewUtil::subviewWithClass(ui::View& view, std::string_view className) {
  return findInTree(view, [&](const ui::View& v) { return v.isKindOfClass(className); });
}

// Climbs from the view itself, so a view of the wanted class is its own answer.
std::shared_ptr<ui::View> ViewUtil::superviewWithClass(ui::View& view, std::string_view className) {
  for (auto v = view.sharedFromThis(); v; v = v->superview()) {
    if (v->isKindOfClass(className)) return v;
  }
  return nullptr;
}

void ViewUtil::removeAllSubviews(ui::View& view) {
  // The list is read anew on each pass because removal changes it; the local pointer keeps the
  // subview alive while it is being removed.
  while (!view.subviews().empty()) {
    auto last = view.subviews().back();
    last->removeFromSuperview();
  }
}

std::shared_ptr<ui::Image> ViewUtil::screenshot(ui::View& view) {
  return ui::snapshotView(view, ui::Screen::main().scale(), false);
}

void ViewUtil::setBackgroundView(ui::View& view, const std::shared_ptr<ui::View>& background) {
  view.setBackgroundColor(ui::Color::clear());
  // The mask only follows later changes of the host's size. No frame is set here, so the
  // background must arrive with one that fits.
  background->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                  ui::Autoresizing::FlexibleHeight);
  background->setTag(kBackgroundViewTag);
  // Must come before the insertion, or the search could find the new background and remove it.
  // Passing the current background again simply takes it out and puts it back.
  if (auto earlier = view.viewWithTag(kBackgroundViewTag)) earlier->removeFromSuperview();
  // Index 0 puts it behind the other subviews.
  view.insertSubview(background, 0);
}

void ViewUtil::setBackgroundImage(ui::View& view, const std::shared_ptr<ui::Image>& image) {
  setBackgroundView(view, ui::ImageView::create(image));
}

std::shared_ptr<ui::View> ViewUtil::sectionViewWithFrame(const ui::Rect& frame,
                                                         const std::string& title) {
  auto section = ui::View::create(frame);
  section->setBackgroundColor(ui::Color::fromWhite(199.0 / 255));
  // The label starts 20 points in and runs to the right edge: 300 wide in a section of 320.
  auto label = ui::Label::create({20, 0, frame.width() - 20, frame.height()});
  label->setBackgroundColor(ui::Color::clear());
  label->setText(title);
  label->setTextColor(ui::Color::fromRGB(11, 149, 255));
  section->addSubview(label);
  return section;
}

void ViewUtil::dumpViewIntoString(std::string& out, const ui::View& view, int level) {
  // Two dashes per level, so a grandchild's line starts with "----[2] ".
  for (int i = 0; i < level; ++i) out += "--";
  out += "[" + std::to_string(level) + "] " + view.className() + " " + ui::toString(view.frame()) +
         "\n";
  for (const auto& subview : view.subviews()) dumpViewIntoString(out, *subview, level + 1);
}

std::string ViewUtil::stringViewStruct(const ui::View& view) {
  std::string out;
  dumpViewIntoString(out, view, 0);
  return out;
}

void ViewUtil::dumpViewIntoImages(std::vector<std::shared_ptr<ui::Image>>& out, ui::View& view) {
  // A view that yields no image is skipped, but its subviews are still visited.
  if (auto image = screenshot(view)) out.push_back(std::move(image));
  for (const auto& subview : view.subviews()) dumpViewIntoImages(out, *subview);
}

std::vector<std::shared_ptr<ui::Image>> ViewUtil::imageViewStruct(ui::View& view) {
  std::vector<std::shared_ptr<ui::Image>> out;
  dumpViewIntoImages(out, view);
  return out;
}

// `show` serves both the will-show and the change-frame notification and may run more than once
// for one appearance, so it should set positions outright rather than add to them. A notification
// without readable keyboard details reaches neither handler. The caller receives one token per
// observation.
std::vector<base::ObserverToken> ViewUtil::observeKeyboard(const void* owner, KeyboardHandler show,
                                                           KeyboardHandler hide) {
  auto& center = base::NotificationCenter::defaultCenter();
  auto handing = [](KeyboardHandler handler) {
    return [handler = std::move(handler)](const base::Notification& notification) {
      if (auto keyboard = ui::KeyboardInfo::from(notification)) handler(*keyboard);
    };
  };
  std::vector<base::ObserverToken> tokens;
  // `show` is copied here because the next registration needs it as well; `hide` is used once and
  // can be moved.
  tokens.push_back(
      center.observe(owner, ui::kKeyboardWillShowNotification, nullptr, handing(show)));
  tokens.push_back(
      center.observe(owner, ui::kKeyboardWillChangeFrameNotification, nullptr, handing(show)));
  tokens.push_back(
      center.observe(owner, ui::kKeyboardWillHideNotification, nullptr, handing(std::move(hide))));
  return tokens;
}

void ViewUtil::raiseAboveKeyboard(ui::View& button, double hostHeight, double keyboardHeight) {
  ui::Rect frame = button.frame();
  // The button's bottom ends 5 points below the keyboard's top edge: with a host of 568, a
  // keyboard of 216 and a button 40 high, y is 317 and the bottom 357, against a keyboard top of
  // 352. The host height must be in the coordinates of the button's superview.
  frame.origin.y = hostHeight - keyboardHeight + 5 - frame.size.height;
  button.setFrame(frame);
  button.setAlpha(1);
}

void ViewUtil::setBottomInset(ui::ScrollView& scroll, double inset) {
  ui::EdgeInsets insets = scroll.contentInset();
  // Replaces the bottom inset instead of adding to it, so repeated calls do not pile up and 0
  // clears it.
  insets.bottom = inset;
  scroll.setContentInset(insets);
  // The indicators take all four content insets, overwriting any set for them separately.
  scroll.setScrollIndicatorInsets(insets);
}
