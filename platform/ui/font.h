#pragma once
// Fonts by point size. Every font draws with Noto Sans CJK (regular or bold), the one family the
// renderer has, so that what layout measures is what the screen shows; a font asked for by name
// keeps its name but draws in that family, bold when the name says so.

#include <string>
#include <vector>

namespace ui {

class Font {
 public:
  static Font systemFont(double pointSize);
  static Font boldSystemFont(double pointSize);
  // Names containing "Bold", "Medium" or "Semibold" give the bold face.
  static Font fontWithName(std::string name, double pointSize);
  // The phone's label default (17 points) and its small and regular system sizes.
  static constexpr double kLabelFontSize = 17;
  static constexpr double kSystemFontSize = 14;
  static constexpr double kSmallSystemFontSize = 12;

  Font withSize(double pointSize) const;
  const std::string& fontName() const { return name_; }
  double pointSize() const { return pointSize_; }
  bool isBold() const { return bold_; }
  // The family the font draws with (for the drawing side).
  const std::string& familyName() const;

  // Metrics in points, from the face itself. The descender is negative, as on the phone.
  double ascender() const;
  double descender() const;
  double leading() const;
  double lineHeight() const;  // ascender − descender + leading
  double capHeight() const;
  double xHeight() const;

  bool operator==(const Font& other) const {
    return name_ == other.name_ && pointSize_ == other.pointSize_ && bold_ == other.bold_;
  }

 private:
  Font(std::string name, double pointSize, bool bold);
  std::string name_;
  double pointSize_;
  bool bold_;
};

// Loads the faces and sizes of `fonts` for the main thread's text, one font per idle moment of the
// main loop, so that input, frames and other work wait for one at most: the first text of a face
// at a size otherwise pays for loading it (a millisecond or more each, several on a screen's first
// opening).
void prepareFonts(std::vector<Font> fonts);

}  // namespace ui
