#pragma once
// A view tree as indented text, one view a line, for layout assertions:
//
//   View {{0, 0}, {375, 667}}
//     Label {{15, 10}, {120, 21}} text="保存" tag=3
//     Button {{0, 0}, {44, 44}} hidden alpha=0.5
//
// Class name and frame always; then "hidden" when hidden, "alpha=" when not 1, the displayed text
// when the view has one, "tag=" when not 0.

#include <string>

namespace ui {
class View;
}

namespace qvtest {

struct DumpOptions {
  // Leave out the subtrees of hidden views.
  bool skipHidden = false;
  // Stop below this depth (0 = only the given view); negative for no limit.
  int maxDepth = -1;
};

std::string dumpViewTree(const ui::View& root, const DumpOptions& options = {});
// One view's line without indentation or trailing line feed.
std::string describeView(const ui::View& view);

}  // namespace qvtest
