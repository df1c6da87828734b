/*
 * Describes a font by name, size and weight, and measures it with Pango in the one family that
 * everything draws in. The metric getters all go through metricsOf, which measures a face and size
 * on first use and then answers from its cache. prepareFonts fills that cache ahead of time, one
 * font per idle moment of the main loop.
 */
#include "platform/ui/font.h"

#include <map>
#include <utility>

#include "platform/base/run_loop.h"
#include "platform/ui/text_layout_pango.h"

namespace ui {
namespace {

const std::string kFamily = "Noto Sans CJK SC";

struct Metrics {
  double ascender = 0, descender = 0, leading = 0, lineHeight = 0, capHeight = 0, xHeight = 0;
};

double fromPango(int units) { return double(units) / PANGO_SCALE; }

// The top of a character's ink above the baseline.
double inkHeightAboveBaseline(PangoLayout* layout, const char* character) {
  // The length -1 means the text ends at its zero byte. Pango measures down from the layout's top,
  // so a baseline at 16 and an ink top at 4 give a height of 12.
  pango_layout_set_text(layout, character, -1);
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
  return fromPango(pango_layout_get_baseline(layout) - ink.y);
}

// Metrics per face and size, measured once with the same context the layouts use.
const Metrics& metricsOf(const Font& font) {
  // One cache per thread, so no lock is needed, but each thread measures for itself. The name is
  // not in the key, as fonts of equal weight and size draw alike. References into a map survive
  // later inserts, so the returned one stays good.
  thread_local std::map<std::pair<bool, double>, Metrics> cache;
  auto key = std::make_pair(font.isBold(), font.pointSize());
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;

  PangoContext* context = sharedPangoContext();
  PangoFontDescription* desc = newPangoFontDescription(font);
  PangoFontMetrics* fontMetrics = pango_context_get_metrics(context, desc, nullptr);
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, desc);

  Metrics m;
  m.ascender = fromPango(pango_font_metrics_get_ascent(fontMetrics));
  m.descender = -fromPango(pango_font_metrics_get_descent(fontMetrics));
  double height = fromPango(pango_font_metrics_get_height(fontMetrics));
  // Ascent 16, descent 4 and height 24 give a leading of 4 and a line height of 24; a height below
  // 20 gives leading 0, never a negative one.
  m.leading = std::max(0.0, height - (m.ascender - m.descender));
  m.lineHeight = m.ascender - m.descender + m.leading;
  m.capHeight = inkHeightAboveBaseline(layout, "H");
  m.xHeight = inkHeightAboveBaseline(layout, "x");

  g_object_unref(layout);
  pango_font_metrics_unref(fontMetrics);
  pango_font_description_free(desc);
  return cache.emplace(key, m).first->second;
}

}  // namespace

Font::Font(std::string name, double pointSize, bool bold)
    : name_(std::move(name)), pointSize_(pointSize), bold_(bold) {}

Font Font::systemFont(double pointSize) { return Font(".SystemFont", pointSize, false); }

Font Font::boldSystemFont(double pointSize) { return Font(".BoldSystemFont", pointSize, true); }

Font Font::fontWithName(std::string name, double pointSize) {
  // The match is case-sensitive, so "Semibold" needs its own test beside "Bold". It must come
  // before the name is moved from.
  bool bold = name.find("Bold") != std::string::npos || name.find("Medium") != std::string::npos ||
              name.find("Semibold") != std::string::npos;
  return Font(std::move(name), pointSize, bold);
}

Font Font::withSize(double pointSize) const { return Font(name_, pointSize, bold_); }

const std::string& Font::familyName() const { return kFamily; }

double Font::ascender() const { return metricsOf(*this).ascender; }
double Font::descender() const { return metricsOf(*this).descender; }
double Font::leading() const { return metricsOf(*this).leading; }
double Font::lineHeight() const { return metricsOf(*this).lineHeight; }
double Font::capHeight() const { return metricsOf(*this).capHeight; }
double Font::xHeight() const { return metricsOf(*this).xHeight; }

void prepareFonts(std::vector<Font> fonts) {
  if (fonts.empty()) return;
  // Each task handles the first font and posts the rest anew, ending when the list is empty. The
  // lambda is mutable because it shortens and then moves out its own list.
  base::RunLoop::main().postWhenIdle([fonts = std::move(fonts)]() mutable {
    const Font& font = fonts.front();
    font.lineHeight();  // the face at this size, loaded and measured
    sizeOfText("0123456789", font);  // figures, in nearly every screen's text
    fonts.erase(fonts.begin());
    prepareFonts(std::move(fonts));
  });
}

}  // namespace ui
