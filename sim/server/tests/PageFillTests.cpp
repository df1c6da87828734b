/*
 * Checks how fillPage turns page templates into finished pages. PageValues brings together the
 * signed-in user, the current record, the list of records and the server's address. The first test
 * covers single placeholders and their escaping, the second covers repeated blocks. Each case
 * compares the whole filled page with the expected text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "sim/server/PageFill.h"

namespace {

using PageJson = nlohmann::ordered_json;

TEST(PageFill, PlaceholdersTakeTheirValuesEscapedForWhereTheyStand) {
  const PageJson user = {{"username", "A&B's"}, {"cid", 110100}, {"adviser", {{"mobile", "139"}}}};
  const PageJson record = {{"carid", 5}, {"photo", "{server}/p.png"}, {"none", nullptr}};
  const sandbox::PageValues values{&user, &record, {}, "http://127.0.0.1:9"};
  struct Case {
    const char* page;
    const char* filled;
  };
  for (const Case& c : {
           Case{"<h1>{user:username}</h1>", "<h1>A&amp;B&#39;s</h1>"},
           Case{"<script>var a = {name: '{user:username}'};</script>",
                "<script>var a = {name: 'A\\u0026B\\u0027s'};</script>"},
           Case{"{user:cid} {user:adviser.mobile}", "110100 139"},
           Case{"{user:address|无地址}|{record:none|-}|{record:gone}", "无地址|-|"},
           Case{"<img src=\"{record:photo}\">", "<img src=\"http://127.0.0.1:9/p.png\">"},
           Case{"{other} {user:cid", "{other} {user:cid"},
       }) {
    EXPECT_EQ(sandbox::fillPage(c.page, values), c.filled) << c.page;
  }
  const sandbox::PageValues nobody{nullptr, nullptr, {}, ""};
  EXPECT_EQ(sandbox::fillPage("{user:username|店铺}{record:carid}", nobody), "店铺");
}

TEST(PageFill, BlocksRepeatForEachRecordAndEachEntryOfAField) {
  const PageJson first = {{"carid", 1}, {"photos", "a.png,b.png,c.png"}};
  const PageJson second = {{"carid", 2}, {"photos", ""}};
  const PageJson third = {{"carid", 3}, {"photos", PageJson::array({"x.png"})}};
  const sandbox::PageValues values{nullptr, &first, {&first, &second, &third}, ""};
  struct Case {
    const char* page;
    const char* filled;
  };
  // Without a field a block walks the list of records; with one it walks that field of the current
  // record, whether comma text or array. A number caps the entries, so 2 drops c.png.
  for (const Case& c : {
           Case{"<!--each-->[{record:carid}]<!--end-->", "[1][2][3]"},
           Case{"<!--each photos-->({item})<!--end-->", "(a.png)(b.png)(c.png)"},
           Case{"<!--each photos 2-->({item})<!--end-->!", "(a.png)(b.png)!"},
           Case{"<!--each--><{record:carid}:<!--each photos 1-->{item}<!--end-->><!--end-->",
                "<1:a.png><2:><3:x.png>"},
           Case{"<!--each-->no end", "<!--each-->no end"},
       }) {
    EXPECT_EQ(sandbox::fillPage(c.page, values), c.filled) << c.page;
  }
}

}  // namespace
