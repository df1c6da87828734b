// What a page hands the bridge: the fetched queue's text, read into commands and written back as
// a native batch escaped into a script literal (which must read back as the batch's JSON), and the
// addresses of the links a page opens.

#include <cstdlib>
#include <string>

#include "app/web/KZJavascriptBridge.h"
#include "app/web/TQWebDetailViewController.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// Reads a single-quoted script literal's body back, as the page's parser would for the escapes
// the bridge writes; a raw quote or line break would end or break the literal.
std::string unescapeLiteral(const std::string& escaped) {
  std::string text;
  for (size_t at = 0; at < escaped.size(); ++at) {
    const char c = escaped[at];
    if (c == '\'' || c == '\n' || c == '\r') std::abort();
    if (escaped.compare(at, 3, "\u2028") == 0 || escaped.compare(at, 3, "\u2029") == 0) {
      std::abort();
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    if (++at == escaped.size()) std::abort();
    switch (escaped[at]) {
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      case 'f':
        text += '\f';
        break;
      case 'u':
        if (escaped.compare(at + 1, 4, "2028") == 0) {
          text += "\u2028";
        } else if (escaped.compare(at + 1, 4, "2029") == 0) {
          text += "\u2029";
        } else {
          std::abort();
        }
        at += 4;
        break;
      default:
        text += escaped[at];
    }
  }
  return text;
}

}  // namespace

QV_FUZZ_TARGET(bridge_commands) {
  const std::string text(qvfuzz::text(input));
  if (auto commands = KZJavascriptBridge::readCommands(text)) {
    base::Json batch = base::Json::array();
    for (const auto& command : *commands) batch.push_back(command.toJson());
    try {
      const std::string escaped = KZJavascriptBridge::escapedArgument(batch);
      if (unescapeLiteral(escaped) != batch.dump()) std::abort();
    } catch (const base::Json::exception&) {
      // Text that is not UTF-8 has no JSON form; the bridge sends such a call without argument.
    }
  }
  (void)TQWebViewController::getParameter(text);
  (void)TQWebDetailViewController::parserUrl(text);
}
