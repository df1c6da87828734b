#include "tests/support/ui/gallery_texts.h"

#include <cstdio>
#include <utility>

#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace qvtest {
namespace {

// Glyph edges anti-aliased into a clip's last half point are not a lost text.
constexpr double kTolerance = 0.5;
constexpr std::size_t kQuotedCharacters = 24;

// Truncating with an ellipsis, or clipping.
bool cuts(ui::LineBreakMode mode) {
  return mode != ui::LineBreakMode::WordWrap && mode != ui::LineBreakMode::CharWrap;
}

// The mode in force: a plain text's attributed form spells out the label's own.
ui::LineBreakMode modeInForce(const ui::Label& label) {
  const auto text = label.attributedText();
  for (const auto& run : text->runs()) {
    if (run.attributes.paragraphStyle) return run.attributes.paragraphStyle->lineBreakMode;
  }
  return label.lineBreakMode();
}

std::string quoted(const std::string& text) {
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool starts = (static_cast<unsigned char>(text[i]) & 0xc0) != 0x80;
    if (starts && ++characters > kQuotedCharacters) return "\"" + shown + "…\"";
    shown += text[i] == '\n' ? ' ' : text[i];
  }
  return "\"" + shown + "\"";
}

std::string points(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

struct Clip {
  const ui::View* view;
  ui::Rect shown;  // in the view's bounds coordinates
};

// What a clipping view can show: its bounds, and for a scroll view all that scrolling brings in.
ui::Rect shownArea(const ui::View& view) {
  const auto* scroll = dynamic_cast<const ui::ScrollView*>(&view);
  if (!scroll) return view.bounds();
  const ui::EdgeInsets inset = scroll->contentInset();
  const ui::Size content = scroll->contentSize();
  return view.bounds().unionWith({-inset.left, -inset.top,
                                  content.width + inset.left + inset.right,
                                  content.height + inset.top + inset.bottom});
}

bool within(const ui::Rect& inner, const ui::Rect& outer) {
  return inner.minX() >= outer.minX() - kTolerance && inner.maxX() <= outer.maxX() + kTolerance &&
         inner.minY() >= outer.minY() - kTolerance && inner.maxY() <= outer.maxY() + kTolerance;
}

// Whether `clip` cuts one of the label's containers below it: a row slid aside to show its
// actions, a panel pushed out. Such a clip hides the container on purpose, its text with it.
bool movesAContainerOut(const ui::Label& label, const ui::View& clip, const ui::Rect& shown) {
  for (auto view = label.superview(); view && view.get() != &clip; view = view->superview()) {
    if (!within(view->convertRectToView(view->bounds(), &clip), shown)) return true;
  }
  return false;
}

class Walk {
 public:
  TextsCheck found;

  void visit(const ui::View& view, std::vector<Clip>& clips, const std::string& path) {
    if (view.isHidden() || view.alpha() < 0.01) return;
    // A window clips at the screen's edge.
    const bool clipsHere = view.clipsToBounds() || dynamic_cast<const ui::Window*>(&view);
    // Scrolling brings what a scroll view holds into its frame: what clips the frame from above
    // does not cut its content.
    std::vector<Clip> above;
    if (clipsHere && dynamic_cast<const ui::ScrollView*>(&view)) above = std::exchange(clips, {});
    if (clipsHere) clips.push_back({&view, shownArea(view)});
    const std::string name = view.className();
    const std::string inside = name == "View" ? path : path.empty() ? name : path + "/" + name;
    if (const auto* label = dynamic_cast<const ui::Label*>(&view)) check(*label, clips, path);
    for (const auto& subview : view.subviews()) visit(*subview, clips, inside);
    if (clipsHere) clips.pop_back();
    if (!above.empty()) clips = std::move(above);
  }

 private:
  void check(const ui::Label& label, const std::vector<Clip>& clips, const std::string& path) {
    const std::string text = label.text().value_or("");
    if (text.empty()) return;
    const auto placed = label.layoutForDrawing();
    const ui::Rect ink = placed.layout.inkExtent().offsetBy(placed.origin.x, placed.origin.y);
    if (ink.isEmpty()) return;
    std::vector<std::string> faults;
    const bool cut = placed.layout.isTruncated();
    const bool onPurpose = cut && label.hasChosenLineBreakMode() && cuts(modeInForce(label));
    if (cut && !onPurpose) faults.push_back("cut");
    for (const auto& [clip, shown] : clips) {
      if (movesAContainerOut(label, *clip, shown)) continue;
      const ui::Rect inClip = label.convertRectToView(ink, clip);
      if (inClip.intersection(shown).isEmpty()) return;  // clipped away: not shown at all
      const double over[] = {shown.minY() - inClip.minY(), inClip.maxY() - shown.maxY(),
                             shown.minX() - inClip.minX(), inClip.maxX() - shown.maxX()};
      const char* sides[] = {"top", "bottom", "left", "right"};
      std::string lost;
      for (int side = 0; side < 4; ++side) {
        if (over[side] <= kTolerance) continue;
        lost += (lost.empty() ? "" : " ") + std::string(sides[side]) + " " + points(over[side]);
      }
      if (lost.empty()) continue;
      const std::string by = clip == &label ? "its own bounds" : clip->className();
      faults.push_back("clipped by " + by + " (" + lost + ")");
    }
    const std::string who = std::string(label.className()) + " " + quoted(text) +
                            (path.empty() ? "" : " in " + path);
    if (onPurpose) found.cutOnPurpose.push_back(who);
    if (faults.empty()) return;
    std::string line = who + ":";
    for (std::size_t i = 0; i < faults.size(); ++i) line += (i ? "; " : " ") + faults[i];
    found.notShownWhole.push_back(line);
  }
};

}  // namespace

TextsCheck checkTexts(const std::vector<const ui::View*>& roots) {
  Walk walk;
  for (const ui::View* root : roots) {
    std::vector<Clip> clips;
    walk.visit(*root, clips, "");
  }
  return std::move(walk.found);
}

}  // namespace qvtest
