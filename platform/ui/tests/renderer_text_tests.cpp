// What the renderer shows of the platform's own views: text as measured, images by content mode,
// buttons in their state.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/label_shadow.h"
#include "platform/ui/renderer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_layout.h"

namespace ui {
namespace {

struct Ink {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  bool empty() const { return maxX < 0; }
};

// Pixels that differ from the background, in pixel coordinates.
Ink inkOf(const Bitmap& b, Rgba background) {
  Ink ink;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.rgba(x, y) != background) {
        ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
      }
  return ink;
}

TEST(RendererText, ALabelSizedToFitShowsItsWholeText) {
  for (const char* text :
       {"登录失效，请重新登录", "Quorvane Dealer 3.4", "认证车源 Marlento认证 99+"}) {
    for (double size : {10.0, 14.0, 17.0}) {
      auto fitted = Label::create({10, 10, 0, 0});
      fitted->setFont(Font::systemFont(size));
      fitted->setText(text);
      fitted->sizeToFit();
      fitted->setClipsToBounds(true);
      const Rect frame = fitted->frame();
      auto wide = Label::create({10, 10, frame.width() + 100, frame.height()});
      wide->setFont(Font::systemFont(size));
      wide->setText(text);

      auto render = [&](const std::shared_ptr<Label>& label) {
        auto root = View::create({0, 0, frame.width() + 130, frame.height() + 20});
        root->setBackgroundColor(Color::white());
        root->addSubview(label);
        return snapshotView(*root, 2);
      };
      const auto fittedImage = render(fitted), wideImage = render(wide);
      const Ink ink = inkOf(fittedImage->bitmap(), {255, 255, 255, 255});
      ASSERT_FALSE(ink.empty()) << text;
      // The text stays inside the fitted frame and is pixel for pixel the text of a roomy label:
      // nothing cut off, nothing shortened with an ellipsis.
      EXPECT_GE(ink.minX, 20) << text << " " << size;
      EXPECT_LT(ink.maxX, static_cast<int>(frame.maxX() * 2)) << text << " " << size;
      EXPECT_EQ(fittedImage->bitmap(), wideImage->bitmap()) << text << " " << size;
    }
  }
}

// A label sized to fit its one line of text is shaped once: at its fitted width, or wider and
// aligned to the left, it draws the layout its measure made, pixel for pixel what a layout shaped
// for that width draws. Centred, or narrower than its text, it is shaped for its width.
TEST(RendererText, ALabelSizedToFitIsShapedOnceAndDrawsAsShapedForItsWidth) {
  struct Case {
    const char* text;
    TextAlignment alignment;
    double widthAdded;
    std::uint64_t shapings;
  };
  const Case cases[] = {
      {"认证车源 Marlento认证 99+", TextAlignment::Left, 0, 1},
      {"发车参考价:暂无数据", TextAlignment::Natural, 40, 1},
      {"新车4S店最低价", TextAlignment::Center, 40, 2},
      {"丰田卡罗拉 2016款 1.6L 自动", TextAlignment::Left, -30, 2},
  };
  for (const auto& [text, alignment, widthAdded, shapings] : cases) {
    SCOPED_TRACE(text);
    auto labelIn = [&](const std::shared_ptr<View>& root) {
      auto label = Label::create({10, 10, 0, 0});
      label->setFont(Font::systemFont(13));
      label->setTextAlignment(alignment);
      label->setText(text);
      root->addSubview(label);
      return label;
    };
    auto rootView = [] {
      auto root = View::create({0, 0, 260, 40});
      root->setBackgroundColor(Color::white());
      return root;
    };
    releaseShapedLayouts();
    const std::uint64_t before = textsShaped();
    auto fitted = rootView();
    auto label = labelIn(fitted);
    label->sizeToFit();
    const Rect frame{label->frame().origin,
                     {label->frame().width() + widthAdded, label->frame().height()}};
    label->setFrame(frame);
    const auto drawn = snapshotView(*fitted, 2);
    EXPECT_EQ(textsShaped() - before, shapings);

    releaseShapedLayouts();
    auto fresh = rootView();
    labelIn(fresh)->setFrame(frame);
    EXPECT_EQ(drawn->bitmap(), snapshotView(*fresh, 2)->bitmap());
  }
}

// A long form's labels far below the screen's edge are not shaped until a scroll brings them
// near, and the form draws as if all of them were shaped.
TEST(RendererText, LabelsFarFromThePictureAreShapedOnlyWhenTheyComeNear) {
  struct Form {
    std::shared_ptr<View> root = View::create({0, 0, 160, 100});
    std::shared_ptr<ScrollView> rows = ScrollView::create({0, 0, 160, 100});
    Form() {
      root->setBackgroundColor(Color::white());
      rows->setShowsVerticalScrollIndicator(false);
      for (int i = 0; i < 40; ++i) {
        auto label = Label::create({8, 4.0 + 25 * i, 140, 18});
        label->setText("车辆信息 " + std::to_string(i));
        rows->addSubview(label);
      }
      rows->setContentSize({160, 1000});
      root->addSubview(rows);
    }
  };
  releaseShapedLayouts();
  Form form;
  GraphicsContext surface(form.root->bounds().size, true, 2);
  FrameRenderer frames(surface);
  // Four rows show; a row or two beyond the edge may be shaped as well.
  std::uint64_t before = textsShaped();
  frames.renderFrame(*form.root);
  EXPECT_LE(textsShaped() - before, 7u);
  form.rows->setContentOffset({0, 900});
  before = textsShaped();
  frames.renderFrame(*form.root);
  EXPECT_LE(textsShaped() - before, 7u);
  Form fresh;
  fresh.rows->setContentOffset({0, 900});
  EXPECT_EQ(surface.bitmap(), snapshotView(*fresh.root, 2, true)->bitmap());
}

TEST(RendererText, TextInkLiesWithinTheMeasuredBoxAtItsOrigin) {
  TextLayout layout({.text = AttributedString("二手车 Used cars"), .font = Font::systemFont(16)});
  GraphicsContext context({200, 60}, false, 2);
  context.drawText(layout, {30, 15});
  const Ink ink = inkOf(context.bitmap(), {0, 0, 0, 0});
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.minX, 60);
  EXPECT_GE(ink.minY, 30);
  EXPECT_LE(ink.maxX, static_cast<int>((30 + layout.size().width) * 2) + 1);
  EXPECT_LE(ink.maxY, static_cast<int>((15 + layout.size().height) * 2) + 1);
  EXPECT_GT(ink.maxX, static_cast<int>((30 + layout.size().width) * 2) - 8)
      << "reaches the measured end";
}

TEST(RendererText, LabelsDrawInTheirColourAndWrapWithinTheirWidth) {
  auto label = Label::create({0, 0, 60, 100});
  label->setNumberOfLines(0);
  label->setTextColor(Color::red());
  label->setText("很长的中文文字需要换行显示出来");
  auto image = snapshotView(*label, 1);
  const Ink ink = inkOf(image->bitmap(), {0, 0, 0, 0});
  ASSERT_FALSE(ink.empty());
  EXPECT_LT(ink.maxX, 60);
  EXPECT_GT(ink.maxY - ink.minY, 40) << "several lines";
  bool sawRed = false;
  for (int y = ink.minY; y <= ink.maxY && !sawRed; ++y)
    for (int x = ink.minX; x <= ink.maxX && !sawRed; ++x)
      sawRed = image->bitmap().rgba(x, y) == Rgba{255, 0, 0, 255};
  EXPECT_TRUE(sawRed);
}

std::shared_ptr<Image> square(Rgba colour, int pixels, double scale = 1) {
  Bitmap b(pixels, pixels);
  b.fill(colour);
  return Image::create(std::move(b), scale);
}

TEST(RendererText, ImageViewsPlaceTheirImageByContentModeAndTintTemplates) {
  auto view = ImageView::create(square({0, 0, 255, 255}, 10));
  view->setFrame({0, 0, 40, 20});
  view->setContentMode(ContentMode::Right);
  auto image = snapshotView(*view, 1);
  EXPECT_EQ(image->bitmap().rgba(35, 10), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(image->bitmap().rgba(25, 10).a, 0);

  view->setContentMode(ContentMode::ScaleAspectFit);
  view->setImage(square({0, 0, 0, 255}, 10)->withRenderingMode(ImageRenderingMode::AlwaysTemplate));
  view->setTintColor(Color::green());
  image = snapshotView(*view, 1);
  EXPECT_EQ(image->bitmap().rgba(20, 10), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(image->bitmap().rgba(5, 10).a, 0);
}

TEST(RendererText, ButtonsShowTheirCurrentStateAndDarkenWhenPressed) {
  auto button = Button::create(ButtonType::Custom);
  button->setFrame({0, 0, 40, 40});
  button->setImage(square({255, 255, 255, 255}, 20), ControlState::Normal);
  button->setImage(square({255, 0, 0, 255}, 20), ControlState::Selected);
  button->layoutIfNeeded();
  auto centre = [&] { return snapshotView(*button, 1)->bitmap().rgba(20, 20); };
  EXPECT_EQ(centre(), (Rgba{255, 255, 255, 255}));
  button->setSelected(true);
  button->layoutIfNeeded();
  EXPECT_EQ(centre(), (Rgba{255, 0, 0, 255}));
  button->setSelected(false);
  button->setHighlighted(true);
  button->layoutIfNeeded();
  EXPECT_NEAR(centre().r, 178, 2) << "pressed: darker";
  button->setAdjustsImageWhenHighlighted(false);
  EXPECT_EQ(centre(), (Rgba{255, 255, 255, 255}));
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// Pixels of exactly this colour, in pixel coordinates.
Ink inkOfColour(const Bitmap& b, Rgba colour) {
  Ink ink;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.rgba(x, y) == colour) {
        ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
      }
  return ink;
}

TEST(RendererText, ALabelShadowIsItsTextInTheShadowColourMovedByTheOffset) {
  auto render = [](std::optional<Color> shadow) {
    auto root = View::create({0, 0, 120, 40});
    root->setBackgroundColor(Color::white());
    auto label = Label::create({10, 5, 100, 30});
    label->setText("HHH");
    label->setFont(Font::boldSystemFont(20));
    label->setTextColor(Color::black());
    setLabelShadowColor(*label, shadow);
    setLabelShadowOffset(*label, {3, 2});
    root->addSubview(label);
    return snapshotView(*root, 1);
  };
  const auto plain = render(std::nullopt);
  const auto shadowed = render(Color::fromRGB(255, 0, 0));
  const Ink text = inkOfColour(plain->bitmap(), {0, 0, 0, 255});
  const Ink shadow = inkOfColour(shadowed->bitmap(), {255, 0, 0, 255});
  ASSERT_FALSE(text.empty());
  ASSERT_FALSE(shadow.empty());
  EXPECT_TRUE(inkOfColour(plain->bitmap(), {255, 0, 0, 255}).empty());
  // The shadow peeks out right and below: its far edges are the text's moved by the offset.
  EXPECT_EQ(shadow.maxX, text.maxX + 3);
  EXPECT_EQ(shadow.maxY, text.maxY + 2);
  // The text is drawn over its shadow.
  EXPECT_EQ(inkOfColour(shadowed->bitmap(), {0, 0, 0, 255}).minX, text.minX);
}

}  // namespace
}  // namespace ui
