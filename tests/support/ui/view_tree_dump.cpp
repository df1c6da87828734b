/*
 * Walks a view hierarchy depth first, each parent before its children, appending to one shared
 * string, so siblings appear in the order subviews() yields them.
 */
#include "tests/support/ui/view_tree_dump.h"

#include "platform/ui/view.h"

namespace qvtest {
namespace {

// Quotes a text for one line: line feeds and quotes are escaped so a line stays one view.
std::string quotedText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      // Escaping the backslash too keeps a typed backslash plus n (two backslashes, n) distinct
      // from a real line feed (one backslash, n).
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void dump(const ui::View& view, int depth, const DumpOptions& options, std::string& out) {
  out.append(size_t(depth) * 2, ' ');
  out += describeView(view);
  out += '\n';
  // Checked after the line is written: with maxDepth 1, children at depth 1 still print but don't
  // recurse.
  if (options.maxDepth >= 0 && depth >= options.maxDepth) return;
  // The hidden view keeps its own line; only its descendants are dropped.
  if (options.skipHidden && view.isHidden()) return;
  for (auto& child : view.subviews()) dump(*child, depth + 1, options, out);
}

}  // namespace

std::string describeView(const ui::View& view) {
  std::string line = std::string(view.className()) + " " + ui::toString(view.frame());
  if (view.isHidden()) line += " hidden";
  if (view.alpha() != 1) line += " alpha=" + ui::toString(view.alpha());
  if (auto text = view.displayedText()) line += " text=" + quotedText(*text);
  if (view.tag() != 0) line += " tag=" + std::to_string(view.tag());
  return line;
}

std::string dumpViewTree(const ui::View& root, const DumpOptions& options) {
  std::string out;
  dump(root, 0, options, out);
  return out;
}

}  // namespace qvtest
