// The bubble: what it draws (capsule, outline, centred text, nothing without text), its values at
// creation and which changes ask for a redraw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/uikit/TQBubbleView.h"
#include "platform/device/services.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"

namespace {

// Straight colour of the pixel at a point of the image.
ui::Rgba pixelAt(const ui::Image& image, double x, double y) {
  return image.bitmap().rgba(static_cast<int>(x * image.scale()),
                             static_cast<int>(y * image.scale()));
}

// True for a pixel that shows `colour`, however faintly (antialiased edges keep the hue).
bool shows(const ui::Rgba& pixel, const ui::Color& colour) {
  auto near = [](std::uint8_t channel, double component) {
    return std::abs(channel - component * 255) <= 12;
  };
  return pixel.a > 0 && near(pixel.r, colour.r) && near(pixel.g, colour.g) &&
         near(pixel.b, colour.b);
}

const ui::Color kOutline = ui::Color::red();
const ui::Color kText = ui::Color::blue();

// A bubble 60 points wide with the one-pixel outline of a scale-2 screen, drawn at scale 2.
std::shared_ptr<TQBubbleView> bubble(std::optional<std::string> text, double height = 16) {
  auto view = TQBubbleView::create({0, 0, 60, height});
  view->setBubbleText(std::move(text));
  view->setBubbleStrokeWidth(0.5);
  view->setBubbleStrokeColor(kOutline);
  view->setBubbleTextColor(kText);
  return view;
}

class TQBubbleViewTest : public ::testing::Test {
 protected:
  // The screen is process-wide: later tests get the default phone's again.
  void TearDown() override { device::Services::setProfile(device::DeviceProfile{}); }
};

TEST_F(TQBubbleViewTest, StartsGreyWithAHairlineOutlineOfTheScreen) {
  auto profile = device::Services::profile();
  profile.scale = 3;
  device::Services::setProfile(profile);
  auto view = TQBubbleView::create({0, 0, 30, 18});
  EXPECT_STREQ(view->className(), "TQBubbleView");
  EXPECT_FALSE(view->bubbleText());
  EXPECT_DOUBLE_EQ(view->bubbleStrokeWidth(), 1.0 / 3);
  EXPECT_EQ(view->bubbleStrokeColor(), ui::Color::fromRGB(170, 170, 170));
  EXPECT_EQ(view->bubbleTextColor(), ui::Color::fromRGB(170, 170, 170));
  EXPECT_EQ(view->bubbleTextFont(), ui::Font::systemFont(10));
  EXPECT_EQ(view->bubbleBackgroundColor(), ui::Color::clear());
  EXPECT_EQ(view->backgroundColor(), ui::Color::clear());
}

TEST_F(TQBubbleViewTest, DrawsNothingAtAllWithoutText) {
  for (const auto& text : {std::optional<std::string>(), std::optional<std::string>("")}) {
    SCOPED_TRACE(text ? "empty text" : "no text");
    auto view = bubble(text);
    // A filled capsule would show if one were drawn.
    view->setBubbleBackgroundColor(ui::Color::green());
    auto image = ui::snapshotView(*view, 2);
    ASSERT_TRUE(image);
    const auto& pixels = image->bitmap();
    for (int y = 0; y < pixels.height(); ++y) {
      for (int x = 0; x < pixels.width(); ++x) ASSERT_EQ(pixels.rgba(x, y).a, 0) << x << "," << y;
    }
  }
}

TEST_F(TQBubbleViewTest, DrawsAnOutlinedCapsuleInsideItsBounds) {
  auto view = bubble("商家");
  auto image = ui::snapshotView(*view, 2);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->bitmap().width(), 120);
  ASSERT_EQ(image->bitmap().height(), 32);

  // The outline runs half a pixel in from the edges: along the top, the bottom and both ends.
  struct Edge {
    const char* where;
    double x, y;
  };
  const Edge edges[] = {
      {"top", 30, 0.5}, {"bottom", 30, 15.5}, {"left end", 0.5, 8}, {"right end", 59.5, 8}};
  for (const auto& edge : edges) {
    SCOPED_TRACE(edge.where);
    EXPECT_TRUE(shows(pixelAt(*image, edge.x, edge.y), kOutline));
  }
  // Round ends: the corners of the view, and even a point a pixel in from them, stay clear.
  for (const auto& corner : {ui::Point{0, 0}, ui::Point{1, 1}, ui::Point{59.5, 0},
                             ui::Point{59, 15}, ui::Point{0, 15.5}}) {
    SCOPED_TRACE(::testing::Message() << corner.x << "," << corner.y);
    EXPECT_EQ(pixelAt(*image, corner.x, corner.y).a, 0);
  }
  // The clear fill leaves the inside transparent beside the text.
  EXPECT_EQ(pixelAt(*image, 5, 8).a, 0);
}

TEST_F(TQBubbleViewTest, CentresItsTextInItsColour) {
  for (double height : {16.0, 30.0}) {
    SCOPED_TRACE(height);
    auto image = ui::snapshotView(*bubble("商家", height), 2);
    ASSERT_TRUE(image);
    // The box around the solid pixels of the text's colour.
    const auto& pixels = image->bitmap();
    int minX = pixels.width(), maxX = -1, minY = pixels.height(), maxY = -1;
    for (int y = 0; y < pixels.height(); ++y) {
      for (int x = 0; x < pixels.width(); ++x) {
        if (pixels.rgba(x, y).a < 128 || !shows(pixels.rgba(x, y), kText)) continue;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
    ASSERT_GE(maxX, 0) << "no text drawn";
    EXPECT_NEAR((minX + maxX + 1) / 4.0, 30, 1);
    EXPECT_NEAR((minY + maxY + 1) / 4.0, height / 2, 1.5);
  }
}

TEST_F(TQBubbleViewTest, FillsTheCapsuleWithItsBackgroundColour) {
  auto view = bubble("个人");
  view->setBubbleBackgroundColor(ui::Color::green());
  auto image = ui::snapshotView(*view, 2);
  ASSERT_TRUE(image);
  EXPECT_TRUE(shows(pixelAt(*image, 5, 8), ui::Color::green()));
  EXPECT_EQ(pixelAt(*image, 0, 0).a, 0);
}

TEST_F(TQBubbleViewTest, RedrawsOnlyWhenAValueChanges) {
  struct Case {
    const char* property;
    std::function<void(TQBubbleView&)> setSame;
    std::function<void(TQBubbleView&)> setOther;
  };
  const Case cases[] = {
      {"text", [](auto& v) { v.setBubbleText("个人"); }, [](auto& v) { v.setBubbleText("商家"); }},
      {"text colour", [](auto& v) { v.setBubbleTextColor(kText); },
       [](auto& v) { v.setBubbleTextColor(ui::Color::green()); }},
      {"font", [](auto& v) { v.setBubbleTextFont(ui::Font::systemFont(10)); },
       [](auto& v) { v.setBubbleTextFont(ui::Font::systemFont(12)); }},
      {"background", [](auto& v) { v.setBubbleBackgroundColor(ui::Color::clear()); },
       [](auto& v) { v.setBubbleBackgroundColor(ui::Color::white()); }},
      {"outline width", [](auto& v) { v.setBubbleStrokeWidth(0.5); },
       [](auto& v) { v.setBubbleStrokeWidth(0.54); }},
      {"outline colour", [](auto& v) { v.setBubbleStrokeColor(kOutline); },
       [](auto& v) { v.setBubbleStrokeColor(ui::Color::green()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.property);
    auto view = bubble("个人");
    view->layoutIfNeeded();
    ui::snapshotView(*view, 2);  // drawing clears the request
    ASSERT_FALSE(view->needsDisplay());
    c.setSame(*view);
    EXPECT_FALSE(view->needsDisplay());
    EXPECT_FALSE(view->needsLayout());
    c.setOther(*view);
    EXPECT_TRUE(view->needsDisplay());
  }
}

TEST_F(TQBubbleViewTest, ANewTextIsLaidOutAndLayoutRedraws) {
  auto view = bubble("个人");
  view->layoutIfNeeded();
  view->setBubbleText("商家");
  EXPECT_TRUE(view->needsLayout());
  ui::snapshotView(*view, 2);
  ASSERT_FALSE(view->needsDisplay());
  view->layoutIfNeeded();
  EXPECT_TRUE(view->needsDisplay());
}

}  // namespace
