#pragma once
// What the gallery checks in every picture: each label and button title shows its whole text.
// A text is not shown whole when its label cuts it (an ellipsis, lines left out) or when its
// glyphs reach past the bounds of a view that clips them (the label itself or an ancestor).
// Cutting is on purpose when the screen chose a truncating or clipping line-break mode for the
// label (or its text's paragraph style); being clipped never is. A scroll view clips only what
// no scrolling brings in (beyond its content), whatever clips its frame from above; a clip that
// cuts a container of the label (a row slid aside to show its actions) hides that container on
// purpose; and a text clipped away entirely (a line collapsed to hide it) is not shown at all.
//
//   auto found = qvtest::checkTexts({&view});
//   for (const auto& text : found.notShownWhole) ADD_FAILURE() << text;

#include <string>
#include <vector>

namespace ui {
class View;
}

namespace qvtest {

struct TextsCheck {
  // One line per text: the label's class and text, the classes it sits in, and what cuts it.
  std::vector<std::string> notShownWhole;
  std::vector<std::string> cutOnPurpose;
};

// Checks the visible labels under `roots` (hidden or transparent subtrees are left out).
TextsCheck checkTexts(const std::vector<const ui::View*>& roots);

}  // namespace qvtest
