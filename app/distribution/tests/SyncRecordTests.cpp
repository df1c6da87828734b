// The sync's records and pure rules: a row's state, the server's verdicts, site 6's login
// address, the scrapes and the masked phone.

#include <gtest/gtest.h>

#include "app/distribution/SyncRecipes.h"
#include "app/distribution/TQSyncModel.h"
#include "app/distribution/TQSyncVerCodeController.h"
#include "app/distribution/TQSyncViewController.h"
#include "platform/base/value.h"

namespace {

// Dereferences the parse result unchecked, so `text` must be valid JSON. The server's bad answers
// are therefore written as well-formed JSON with a wrong content, never as broken text.
TQResponseModel envelope(const char* text) {
  return TQResponseModel::initWithAnswer(*base::parseJson(text));
}

// The two counters start at 3 each, and the code 0 stands for a row without a failure, the same
// value that setStatus puts back below.
TEST(TQSyncModelTest, ANewRowWaitsWithFullBudgets) {
  TQSyncModel model;
  EXPECT_EQ(model.status, TQSyncStatusIdle);
  EXPECT_EQ(model.statusDesc, "正在发送中...");
  EXPECT_EQ(model.statusImage, "sync_wait");
  EXPECT_EQ(model.statuscode, 0);
  EXPECT_EQ(model.requestPubInfoCount, 3);
  EXPECT_EQ(model.postPubInfoCount, 3);
}

// Each row starts with foreign text, icon, code and reason, so a field that setStatus forgets to
// change shows up as a leftover.
TEST(TQSyncModelTest, StatusSetsTextAndIconAndClearsTheFailureUnlessFailed) {
  struct Case {
    std::uint64_t status;
    const char* desc;
    const char* image;
    bool keepsFailure;
  };
  // Status 3 replaces text and icon but keeps code and reason, so a failure may be recorded before
  // the row is marked failed. Done, waiting and in-review wipe both. Status 9 is not a known
  // state: the number is stored, and everything else stays as it was.
  const Case cases[] = {
      {1, "正在发送中...", "sync_wait", false}, {2, "发送成功", "sync_done", false},
      {3, "发送失败", "sync_error", true},      {4, "等待审核", "sync_check", false},
      {9, "旧的", "old_image", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    TQSyncModel model;
    model.statusDesc = "旧的";
    model.statusImage = "old_image";
    model.statuscode = TQSyncModel::kTextCodeDemand;
    model.failReason = "原因";
    model.setStatus(c.status);
    EXPECT_EQ(model.status, c.status);
    EXPECT_EQ(model.statusDesc, c.desc);
    EXPECT_EQ(model.statusImage, c.image);
    EXPECT_EQ(model.statuscode, c.keepsFailure ? TQSyncModel::kTextCodeDemand : 0);
    EXPECT_EQ(model.failReason, c.keepsFailure ? std::optional<std::string>("原因") : std::nullopt);
  }
}

// An absent `statuscode` and 0 mean different things: absent leaves the row's code alone, 0
// overwrites it. Comparing optionals keeps the two apart.
TEST(SyncVerdictTest, ReportAnswersGiveTheRowsVerdict) {
  struct Case {
    const char* answer;
    bool accepted;
    std::optional<std::int64_t> statuscode;  // absent: unchanged
    std::optional<std::string> reason;
  };
  // The result is itself a string of JSON members without braces. `"StatusCode":1` is accepted and
  // reported as code 0, while any other code is passed on with the tip as its reason. The same
  // success written with braces is not accepted and yields no code. A missing result gives code 0
  // but a result of the wrong type gives none, and a nonzero returncode brings its own code and
  // message.
  const Case cases[] = {
      {R"({"returncode":0,"result":"\"StatusCode\":1"})", true, 0, std::nullopt},
      {R"({"returncode":0,"result":"\"StatusCode\":1,\"tip\":\"好\""})", true, 0, std::nullopt},
      {R"({"returncode":0,"result":"{\"StatusCode\":1}"})", false, std::nullopt, std::nullopt},
      {R"({"returncode":0,"result":"\"StatusCode\":2049058,\"tip\":\"请输入短信验证码\""})", false,
       2049058, "请输入短信验证码"},
      {R"({"returncode":0,"result":"\"StatusCode\":5"})", false, 5, std::nullopt},
      {R"({"returncode":0,"result":"\"tip\":\"没有结果\""})", false, std::nullopt, "没有结果"},
      {R"({"returncode":0})", false, 0, std::nullopt},
      {R"({"returncode":0,"result":42})", false, std::nullopt, std::nullopt},
      {R"({"returncode":2049001,"message":"车源不存在"})", false, 2049001, "车源不存在"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const auto verdict = sync_recipes::judgeReport(envelope(c.answer));
    EXPECT_EQ(verdict.accepted, c.accepted);
    EXPECT_EQ(verdict.statuscode, c.statuscode);
    EXPECT_EQ(verdict.reason, c.reason);
  }
}

// The choice is made by the presence of `Result`, not by its value, so a refusal in front hides a
// usable element behind it.
TEST(SyncVerdictTest, OnlyTheFirstElementWithAResultIsTheRecipe) {
  using Kind = sync_recipes::RecipeReply::Kind;
  struct Case {
    const char* answer;
    Kind kind;
    const char* login;
  };
  // In the first case 1 and {"x":1} are passed over for want of a `Result`, "a" is taken and "b"
  // never looked at. A refused reply still carries its recipe, hence "a" in the second case. An
  // element without `Result`, an empty list or a nonzero returncode is bad and leaves the recipe
  // without a login address.
  const Case cases[] = {
      {R"({"returncode":0,"result":[1,{"x":1},{"Result":true,"LoginUrl":"a"},
          {"Result":true,"LoginUrl":"b"}]})", Kind::kUsable, "a"},
      {R"({"returncode":0,"result":[{"Result":false,"LoginUrl":"a"},{"Result":true}]})",
       Kind::kRefused, "a"},
      {R"({"returncode":0,"result":[{"LoginUrl":"a"}]})", Kind::kBad, ""},
      {R"({"returncode":0,"result":[]})", Kind::kBad, ""},
      {R"({"returncode":1,"result":[{"Result":true}]})", Kind::kBad, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const auto reply = sync_recipes::readRecipeReply(envelope(c.answer));
    EXPECT_EQ(reply.kind, c.kind);
    EXPECT_EQ(base::stringValue(base::member(reply.recipe, "LoginUrl")), c.login);
  }
}

TEST(SyncSitesTest, TaoCheLoginTakesTheTypedCheckCode) {
  struct Case {
    const char* login;
    const char* code;
    const char* address;
    bool checkCodePage;
  };
  // Whatever stands between `CheckCode` and `&Pwd` gives way to the typed code, even when the
  // parameter had no value. With no `&Pwd` behind it the rest of the address goes too: `&x=1` is
  // lost in the third case. An address without the parameter gets it appended, empty code
  // included, and only then is the check code page not used.
  const Case cases[] = {
      {"http://a/l?u=d&CheckCode=OLD&Pwd=pw&x=1", "AB12", "http://a/l?u=d&CheckCode=AB12&Pwd=pw&x=1",
       true},
      {"http://a/l?u=d&CheckCode&Pwd=pw", "AB12", "http://a/l?u=d&CheckCode=AB12&Pwd=pw", true},
      {"http://a/l?u=d&CheckCode=OLD&x=1", "AB12", "http://a/l?u=d&CheckCode=AB12", true},
      {"http://a/l?u=d&Pwd=pw", "AB12", "http://a/l?u=d&Pwd=pw&CheckCode=AB12", false},
      {"http://a/l?u=d&Pwd=pw", "", "http://a/l?u=d&Pwd=pw&CheckCode=", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.login);
    const auto login = sync_sites::taocheLoginAddress(c.login, c.code);
    EXPECT_EQ(login.address, c.address);
    EXPECT_EQ(login.usesCheckCodePage, c.checkCodePage);
  }
}

TEST(SyncSitesTest, ScrapesReadBytesAsTheyAreAndCaptureToTheLastCloseOnTheLine) {
  // `.` stops at a line break and `+` is greedy, so the capture runs to the last `"/>` of the
  // line. The closing slash is required, which is why the page ending in `">` gives nothing.
  const std::string subId = R"re(<input\s+type="hidden"\s+name="subID"\s+value="(.+)"/>)re";
  // Copies char by char without any decoding, so `\xb6` reaches the scrape as one lone byte. It
  // comes back as the character with the same number, U+00B6, held in the result as UTF-8.
  auto bytes = [](const std::string& text) { return base::Bytes(text.begin(), text.end()); };
  struct Case {
    std::string page;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"<input type=\"hidden\" name=\"subID\" value=\"S1\"/>", "S1"},
      // Two hidden inputs on one line: greedy up to the last closing of the line.
      {"<input type=\"hidden\" name=\"subID\" value=\"S1\"/><input type=\"hidden\" "
       "name=\"x\" value=\"y\"/>\n<b/>",
       "S1\"/><input type=\"hidden\" name=\"x\" value=\"y"},
      // A byte above 127 before the quote would eat it in a multi-byte decoding.
      {"<p>\xb6</p><input type=\"hidden\" name=\"subID\" value=\"S\xb6\"/>", "S\u00b6"},
      {"<input type=\"hidden\" name=\"subID\" value=\"S1\">", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(sync_sites::scrape(bytes(c.page), subId), c.value);
  }
}

TEST(SyncCodeScreenTest, PhonesShowTheirFourthToSeventhCharactersMasked) {
  struct Case {
    const char* phone;
    const char* masked;
  };
  // The masked piece is replaced wherever it occurs, not just at its place: in 13812341234 the
  // fourth to seventh characters are 1234, and the second 1234 disappears as well. Seven
  // characters are the shortest phone that is masked; six or none come back unchanged.
  const Case cases[] = {
      {"13812345678", "138****5678"},
      {"13812341234", "138********"},
      {"1381234", "138****"},
      {"138123", "138123"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TQSyncVerCodeController::maskedPhone(c.phone), c.masked) << c.phone;
}

}  // namespace
