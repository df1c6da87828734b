#pragma once
// The sandbox's pages are written as the platform's own pages read, with places for the values of
// the dealer who asks and of the records a page shows:
//
//   {user:path|text}         a field of the dealer whose cookie the request carries ("username",
//                            "responsibleperson.mobile"); without a dealer, the text after "|"
//   {record:path|text}       a field of the page's record, or of the record of the block it stands
//                            in; without one, the text after "|"
//   <!--each-->…<!--end-->   once for each of the page's records
//   <!--each path N-->…<!--end-->
//                            once for each entry of the record's field (a list, or a text of
//                            comma-separated entries), at most N when N is given; {item} is the
//                            entry
//
// The values are the dealer's typing and the records' texts, so each is escaped for where it
// lands: page text, or a quoted string in a script, where an apostrophe would end the string and
// "</" the script. "{server}" in a value is the server's own address (the records' photos).

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sandbox {

struct PageValues {
  const nlohmann::ordered_json* user = nullptr;  // null: nobody's cookie
  const nlohmann::ordered_json* record = nullptr;
  std::vector<const nlohmann::ordered_json*> records;
  std::string ownAddress;  // "http://127.0.0.1:<port>"
};

std::string fillPage(const std::string& page, const PageValues& values);

}  // namespace sandbox
