#include "platform/ui/text_layout.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/text_layout_pango.h"

namespace ui {
namespace {

// Beyond this a limit counts as none (the application passes the largest float for "unlimited").
constexpr double kNoLimit = 100000;

bool isLimited(double value) { return value > 0 && value < kNoLimit; }

double layoutFromPango(int units) { return double(units) / PANGO_SCALE; }
int toPango(double points) { return int(std::lround(points * PANGO_SCALE)); }

bool isTruncating(LineBreakMode mode) {
  return mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateTail ||
         mode == LineBreakMode::TruncateMiddle;
}

PangoEllipsizeMode ellipsizeMode(LineBreakMode mode) {
  switch (mode) {
    case LineBreakMode::TruncateHead:
      return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncateMiddle:
      return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TruncateTail:
      return PANGO_ELLIPSIZE_END;
    default:
      return PANGO_ELLIPSIZE_NONE;
  }
}

guint16 channel(double component) {
  return guint16(std::lround(std::clamp(component, 0.0, 1.0) * 65535));
}

void insertAttribute(PangoAttrList* list, PangoAttribute* attribute, guint start, guint end) {
  attribute->start_index = start;
  attribute->end_index = end;
  pango_attr_list_insert(list, attribute);
}

void insertColor(PangoAttrList* list, const Color& c, bool background, guint start, guint end) {
  insertAttribute(list,
                  background ? pango_attr_background_new(channel(c.r), channel(c.g), channel(c.b))
                             : pango_attr_foreground_new(channel(c.r), channel(c.g), channel(c.b)),
                  start, end);
  insertAttribute(list,
                  background ? pango_attr_background_alpha_new(channel(c.a))
                             : pango_attr_foreground_alpha_new(channel(c.a)),
                  start, end);
}

PangoUnderline pangoUnderline(UnderlineStyle style) {
  switch (style) {
    case UnderlineStyle::Single:
      return PANGO_UNDERLINE_SINGLE;
    case UnderlineStyle::Thick:
      return PANGO_UNDERLINE_SINGLE;
    case UnderlineStyle::Double:
      return PANGO_UNDERLINE_DOUBLE;
    default:
      return PANGO_UNDERLINE_NONE;
  }
}

// Pango shapes the rest of a run again for every line it breaks off it, so a long paragraph with
// few break opportunities (one long word, a page of commas) cost the square of its length: 100 KB
// took half a minute. Runs end where attributes change; a neutral attribute every few hundred
// bytes keeps each run short and the cost in proportion to the length. The boundaries fall on a
// character that joins nothing before it, and texts of usual length stay one run.
constexpr std::size_t kShapedRunBytes = 256;

// The first byte at or after `at` that starts a character joining nothing before it (not inside
// a character, not a combining mark, joiner or variation selector): where a text may be split.
std::size_t splitPointFrom(const std::string& text, std::size_t at) {
  const auto joinsPrevious = [&text](std::size_t at) {
    if ((static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) return true;
    const gunichar c = g_utf8_get_char_validated(text.c_str() + at, gssize(text.size() - at));
    return c < gunichar(-2) && (g_unichar_ismark(c) || c == 0x200d || c == 0xfe0f);
  };
  while (at < text.size() && joinsPrevious(at)) ++at;
  return std::min(at, text.size());
}

void boundShapedRuns(PangoAttrList* list, const std::string& text) {
  if (text.size() <= 4 * kShapedRunBytes) return;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = splitPointFrom(text, start + kShapedRunBytes);
    insertAttribute(list, pango_attr_fallback_new(TRUE), guint(start), guint(end));
    start = end;
  }
}

// One line shows what fits its width, and no label is as wide as this much text even in the
// narrowest characters, while Pango lays a line out in time growing with the square of its
// length (a title of a megabyte measured on one line took 18 s). So a one-line layout of a
// longer text lays out only the part its line can show: the start, the end for a truncated
// head, both for a truncated middle, with an ellipsis where the text was cut.
constexpr std::size_t kOneLineBytes = 16 * 1024;

AttributedString oneLineExcerpt(const AttributedString& text, LineBreakMode mode) {
  const std::string& bytes = text.string();
  const bool keepsEnd =
      mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateMiddle;
  const bool keepsStart = mode != LineBreakMode::TruncateHead;
  const std::size_t share = keepsStart && keepsEnd ? kOneLineBytes / 2 : kOneLineBytes;
  const std::size_t startBytes = keepsStart ? splitPointFrom(bytes, share) : 0;
  const std::size_t endFrom =
      keepsEnd ? splitPointFrom(bytes, bytes.size() - share) : bytes.size();
  const std::size_t startUnits = utf16Length(bytes.substr(0, startBytes));
  const std::size_t endUnits = utf16Length(bytes.substr(endFrom));
  AttributedString excerpt = text.substring({0, startUnits});
  if (isTruncating(mode)) {
    const std::size_t cut = startUnits > 0 ? startUnits - 1 : text.length() - endUnits;
    excerpt.append(AttributedString("…", text.attributesAt(cut)));
  }
  excerpt.append(text.substring({text.length() - endUnits, endUnits}));
  return excerpt;
}

// `color` for runs without one.
PangoAttrList* attributesFor(const AttributedString& attributed, const Color& color) {
  PangoAttrList* list = pango_attr_list_new();
  const std::string& text = attributed.string();
  insertColor(list, color, false, 0, G_MAXUINT);
  for (const auto& run : attributed.runs()) {
    guint start = guint(utf8OffsetOfUtf16Index(text, run.range.location));
    guint end = guint(utf8OffsetOfUtf16Index(text, run.range.end()));
    const TextAttributes& a = run.attributes;
    if (a.font) {
      PangoFontDescription* desc = newPangoFontDescription(*a.font);
      insertAttribute(list, pango_attr_font_desc_new(desc), start, end);
      pango_font_description_free(desc);
    }
    if (a.foregroundColor) insertColor(list, *a.foregroundColor, false, start, end);
    if (a.backgroundColor) insertColor(list, *a.backgroundColor, true, start, end);
    if (a.underline != UnderlineStyle::None) {
      insertAttribute(list, pango_attr_underline_new(pangoUnderline(a.underline)), start, end);
    }
    if (a.strikethrough != UnderlineStyle::None) {
      insertAttribute(list, pango_attr_strikethrough_new(TRUE), start, end);
    }
    if (a.kern) insertAttribute(list, pango_attr_letter_spacing_new(toPango(*a.kern)), start, end);
  }
  boundShapedRuns(list, text);
  return list;
}

// The paragraph style in force: the first one the text carries.
std::optional<ParagraphStyle> paragraphStyleOf(const AttributedString& text) {
  for (const auto& run : text.runs()) {
    if (run.attributes.paragraphStyle) return run.attributes.paragraphStyle;
  }
  return std::nullopt;
}

PangoAlignment pangoAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Center:
      return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
      return PANGO_ALIGN_RIGHT;
    default:
      return PANGO_ALIGN_LEFT;
  }
}

// How many lines, from the top, fit `height` with their glyphs; at least one. A line of this
// platform's font is half as tall again as its glyphs, more than the phone's fonts: a height
// given for lines of those holds our glyphs but not all of our lines' space above and below
// them, which may then reach beyond it.
int linesWithinHeight(PangoLayout* layout, double height, const Font& font) {
  const double spaceAroundGlyphs = std::max(font.lineHeight() - font.pointSize(), 0.0);
  int fitting = 0;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    if (layoutFromPango(logical.y + logical.height) - spaceAroundGlyphs > height + 1e-6) break;
    ++fitting;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return std::max(fitting, 1);
}

bool sameSpec(const TextLayoutSpec& a, const TextLayoutSpec& b) {
  return a.width == b.width && a.height == b.height && a.maximumLines == b.maximumLines &&
         a.lineBreakMode == b.lineBreakMode && a.alignment == b.alignment && a.font == b.font &&
         a.color == b.color && a.text == b.text;
}

std::size_t hashOf(const TextLayoutSpec& spec) {
  std::size_t hash = std::hash<std::string>()(spec.text.string());
  auto mix = [&hash](std::size_t value) {
    hash ^= value + 0x9e3779b97f4a7c15 + (hash << 6) + (hash >> 2);
  };
  mix(std::hash<double>()(spec.width));
  mix(std::hash<double>()(spec.height));
  mix(std::hash<double>()(spec.font.pointSize()));
  mix(static_cast<std::size_t>(spec.maximumLines));
  mix(spec.text.runs().size());
  return hash;
}

// Layouts already shaped, by their inputs: labels and cells lay out the same texts frame after
// frame, and shaping is the dear part of text. A cache per thread, since a Pango layout must not
// be used by two threads at once. Two generations: when the newer fills up, the older goes, so
// texts still in use survive and the memory stays bounded.
class ShapedLayouts {
 public:
  static ShapedLayouts& ofThisThread() {
    thread_local ShapedLayouts cache;
    return cache;
  }

  const TextLayout* find(const TextLayoutSpec& spec) {
    const std::size_t hash = hashOf(spec);
    if (const TextLayout* found = findIn(newer_, hash, spec)) return found;
    const TextLayout* older = findIn(older_, hash, spec);
    return older ? &keep(hash, *older) : nullptr;
  }

  void keep(const TextLayout& layout) { keep(hashOf(layout.spec()), layout); }

  std::size_t release() {
    const std::size_t count = newer_.size() + older_.size();
    newer_ = {}, older_ = {};
    return count;
  }

 private:
  static constexpr std::size_t kGeneration = 512;
  using Generation = std::unordered_multimap<std::size_t, TextLayout>;

  static const TextLayout* findIn(const Generation& generation, std::size_t hash,
                                  const TextLayoutSpec& spec) {
    auto [first, last] = generation.equal_range(hash);
    for (auto it = first; it != last; ++it) {
      if (sameSpec(it->second.spec(), spec)) return &it->second;
    }
    return nullptr;
  }

  // `layout` may live in the older generation, which a full newer one replaces: copy it first.
  const TextLayout& keep(std::size_t hash, const TextLayout& layout) {
    TextLayout kept = layout;
    if (newer_.size() >= kGeneration) older_ = std::exchange(newer_, {});
    return newer_.emplace(hash, std::move(kept))->second;
  }

  Generation newer_, older_;
};

}  // namespace

PangoContext* sharedPangoContext() {
  // Per thread: Pango contexts and font maps are not shared between threads.
  thread_local PangoContext* context = [] {
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* ctx = pango_font_map_create_context(fontMap);
    g_object_unref(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(ctx, 72);  // one point is one unit
    pango_context_set_round_glyph_positions(ctx, FALSE);
    pango_context_set_language(ctx, pango_language_from_string("zh-cn"));
    return ctx;
  }();
  return context;
}

PangoFontDescription* newPangoFontDescription(const Font& font) {
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, font.familyName().c_str());
  pango_font_description_set_weight(desc, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(desc, font.pointSize() * PANGO_SCALE);
  return desc;
}

TextLayout::Impl::~Impl() {
  if (layout) g_object_unref(layout);
}

const TextLayout::Impl& textLayoutImpl(const TextLayout& layout) { return *layout.impl_; }

namespace {

std::atomic<std::uint64_t> shapedTexts{0};

// A text kept to one line lies the same on a line of any width that holds it, from the left (a
// label sized to fit its text, then drawn at that width): the layout shaped without limits serves.
const TextLayout* oneLineShapedWithin(ShapedLayouts& shaped, const TextLayoutSpec& spec) {
  if (spec.maximumLines != 1 || !isLimited(spec.width)) return nullptr;
  const auto paragraph = paragraphStyleOf(spec.text);
  if (pangoAlignment(paragraph ? paragraph->alignment : spec.alignment) != PANGO_ALIGN_LEFT ||
      (paragraph ? paragraph->alignment : spec.alignment) == TextAlignment::Justified)
    return nullptr;
  TextLayoutSpec unlimited = spec;
  unlimited.width = 0, unlimited.height = 0;
  const TextLayout* known = shaped.find(unlimited);
  if (!known || known->isTruncated() || known->lineCount() != 1 ||
      known->size().width > spec.width)
    return nullptr;
  // Within a width a line of right-to-left text starts at the right.
  PangoLayoutLine* line = pango_layout_get_line_readonly(textLayoutImpl(*known).layout, 0);
  return line && line->resolved_dir == PANGO_DIRECTION_LTR ? known : nullptr;
}

}  // namespace

std::uint64_t textsShaped() { return shapedTexts; }

TextLayout::TextLayout(const TextLayoutSpec& spec) : spec_(spec) {
  auto& shaped = ShapedLayouts::ofThisThread();
  if (const TextLayout* known = shaped.find(spec)) {
    *this = *known;
    return;
  }
  if (const TextLayout* line = oneLineShapedWithin(shaped, spec)) {
    *this = *line;
    spec_ = spec;
    shaped.keep(*this);
    return;
  }
  ++shapedTexts;
  auto impl = std::make_shared<Impl>();
  PangoLayout* layout = pango_layout_new(sharedPangoContext());
  impl->layout = layout;

  PangoFontDescription* desc = newPangoFontDescription(spec.font);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);

  auto paragraph = paragraphStyleOf(spec.text);
  LineBreakMode mode = paragraph ? paragraph->lineBreakMode : spec.lineBreakMode;
  TextAlignment alignment = paragraph ? paragraph->alignment : spec.alignment;
  if (paragraph) {
    pango_layout_set_spacing(layout, toPango(paragraph->lineSpacing));
    pango_layout_set_indent(layout, toPango(paragraph->firstLineHeadIndent));
  }
  pango_layout_set_alignment(layout, pangoAlignment(alignment));
  pango_layout_set_justify(layout, alignment == TextAlignment::Justified);
  // Word wrapping breaks a word that does not fit a line on its own by characters, as the phone.
  pango_layout_set_wrap(layout,
                        mode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
  if (isLimited(spec.width)) pango_layout_set_width(layout, toPango(spec.width));

  std::optional<AttributedString> excerpt;
  if (spec.maximumLines == 1 && spec.text.string().size() > kOneLineBytes) {
    excerpt = oneLineExcerpt(spec.text, mode);
  }
  const AttributedString& laidOut = excerpt ? *excerpt : spec.text;
  const std::string& text = laidOut.string();
  PangoAttrList* attributes = attributesFor(laidOut, spec.color);
  pango_layout_set_attributes(layout, attributes);
  pango_layout_set_text(layout, text.c_str(), int(text.size()));

  int total = pango_layout_get_line_count(layout);
  int allowed = total;
  if (spec.maximumLines > 0) allowed = std::min(allowed, spec.maximumLines);
  if (isLimited(spec.height)) {
    allowed = std::min(allowed, linesWithinHeight(layout, spec.height, spec.font));
  }
  bool wantsEllipsis = isTruncating(mode) && isLimited(spec.width);
  if (wantsEllipsis) {
    // An ellipsis also shortens a single line that is wider than the width.
    pango_layout_set_ellipsize(layout, ellipsizeMode(mode));
    pango_layout_set_height(layout, -allowed);
  } else if (allowed < total) {
    // Wrapping and clipping modes leave out the lines that do not fit.
    PangoLayoutLine* last = pango_layout_get_line_readonly(layout, allowed - 1);
    int end = last->start_index + last->length;
    pango_layout_set_text(layout, text.c_str(), end);
  }
  pango_attr_list_unref(attributes);

  lineCount_ = pango_layout_get_line_count(layout);
  truncated_ = excerpt || allowed < total || pango_layout_is_ellipsized(layout);
  if (!text.empty()) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    size_ = {layoutFromPango(logical.width), layoutFromPango(logical.height)};
    firstBaseline_ = layoutFromPango(pango_layout_get_baseline(layout));
  } else {
    lineCount_ = 0;
  }
  impl_ = std::move(impl);
  shaped.keep(*this);
}

Rect TextLayout::inkExtent() const {
  PangoRectangle ink;
  pango_layout_get_extents(impl_->layout, &ink, nullptr);
  return Rect(layoutFromPango(ink.x), layoutFromPango(ink.y), layoutFromPango(ink.width),
              layoutFromPango(ink.height));
}

Size sizeOfText(const std::string& text, const Font& font) {
  return TextLayout({.text = AttributedString(text), .font = font}).size();
}

Rect boundingRectOfText(const AttributedString& text, const Size& size, std::uint32_t options) {
  TextLayoutSpec spec{.text = text, .font = Font::systemFont(Font::kLabelFontSize)};
  auto paragraph = paragraphStyleOf(text);
  bool oneLine = !(options & DrawingOptions::UsesLineFragmentOrigin) ||
                 (paragraph && (isTruncating(paragraph->lineBreakMode) ||
                                paragraph->lineBreakMode == LineBreakMode::Clip));
  if (options & DrawingOptions::UsesLineFragmentOrigin) {
    spec.width = size.width;
    spec.height = size.height;
  }
  if (oneLine) spec.maximumLines = 1;
  TextLayout layout(spec);
  Size measured = layout.size();
  if ((options & DrawingOptions::UsesFontLeading) && layout.lineCount() > 0) {
    // The leading of the first font met, once per line.
    auto font = text.runs().empty() ? std::nullopt : text.runs().front().attributes.font;
    measured.height += layout.lineCount() * (font ? *font : spec.font).leading();
  }
  if (!(options & DrawingOptions::UsesLineFragmentOrigin)) {
    return Rect(0, -layout.firstBaseline(), measured.width, measured.height);
  }
  return Rect(0, 0, measured.width, measured.height);
}

Rect boundingRectOfText(const std::string& text, const Size& size, std::uint32_t options,
                        const TextAttributes& attributes) {
  return boundingRectOfText(AttributedString(text, attributes), size, options);
}

std::size_t releaseShapedLayouts() { return ShapedLayouts::ofThisThread().release(); }

void releaseUnusedFonts() {
  // Pango keeps the font sets of recent descriptions, each holding its fonts; a layout made here
  // finds its fonts again when next drawn or measured.
  pango_fc_font_map_cache_clear(
      PANGO_FC_FONT_MAP(pango_context_get_font_map(sharedPangoContext())));
  // cairo keeps the last fonts nobody holds any more, glyph images and all, for their reuse: as
  // many fonts of sizes nobody draws, made and let go at once, push them out and free them.
  constexpr int kCairoHeldOverFonts = 256;
  cairo_font_face_t* face =
      cairo_toy_font_face_create("", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  for (int font = 0; font < kCairoHeldOverFonts; ++font) {
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, 10007 + font, 10007 + font);
    cairo_scaled_font_destroy(cairo_scaled_font_create(face, &size, &identity, options));
  }
  cairo_font_options_destroy(options);
  cairo_font_face_destroy(face);
}

}  // namespace ui
