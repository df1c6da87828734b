// The bridge against real pages of the loopback server: the page script injected at finish, calls
// and replies both ways through the hidden-frame trigger, the texts that cross, and the delegate
// the bridge stands in front of.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/web/KZJBCommand.h"
#include "app/web/KZJBWebViewKind.h"
#include "app/web/KZJavascriptBridge.h"
#include "platform/base/bundle.h"
#include "platform/base/value.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace {

// Drives a bridge through real page loads and reads the outcome from three records: the page's
// `window.record`, the fixture's `events` for the native handlers, and the log of the delegate
// behind the bridge. makeBridge sets that delegate before it builds the bridge; load then returns
// once the finish and the page script's ready call have both come. Calls and replies need the main
// loop, so the tests run it until a condition holds or this timeout passes. That something did not
// happen is shown by a later round trip. The queue tests use no page and call the static reader
// directly.
constexpr double kPageTimeout = 30;

// Keeps a record of what reached it in `window.record`; binds "pageEcho" once the bridge is set
// up and calls the native "nativeAdd".
constexpr const char* kCallingPage = R"HTML(<html><body><script>
window.record = [];
function onBridgeReady() {
  record.push('ready');
  KZJavascriptBridge.bindMethod('pageEcho', function (args, callback) {
    record.push(args);
    callback({echoed: args});
  });
  KZJavascriptBridge.bindMethod('zero', function (args, callback) { callback(0); });
  KZJavascriptBridge.bindMethod('both', function (args, callback) {
    callback('first');
    return 'second';
  });
  KZJavascriptBridge.invoke('nativeAdd', {a: 2, b: 3}, function (sum) { record.push({sum: sum}); });
  KZJavascriptBridge.getNativeBindMethodNames(function (names) { record.push({names: names}); });
}
</script>page</body></html>)HTML";

// Logs what the web view tells the delegate behind the bridge; at a finish it notes whether the
// page script was there already.
class ForwardTarget : public web::WebViewDelegate, public web::NavigationDelegate {
 public:
  std::optional<bool> webViewShouldStartLoadWithRequest(web::WebView&, const web::Request& request,
                                                        web::NavigationType) override {
    log.push_back("ask " + request.url);
    return answer;
  }
  void webViewDidStartLoad(web::WebView&) override { log.push_back("start"); }
  void webViewDidFinishLoad(web::WebView& view) override {
    // The evaluation gives "object" when the bridge stands in the page and "undefined" when it
    // does not, so the entry shows whether injection came before this call.
    log.push_back("finish " +
                  view.stringByEvaluatingJavaScriptFromString("typeof KZJavascriptBridge"));
  }
  void webViewDidFailLoadWithError(web::WebView&, const base::Error& error) override {
    log.push_back("fail " + std::to_string(error.code));
  }
  void webViewDidFinishNavigation(web::WKWebView&, const web::Navigation&) override {
    // The second kind logs a bare "finish"; finishes() matches by prefix and so counts both forms.
    log.push_back("finish");
    if (onFinish) onFinish();
  }

  // Unset by default, which lets a load go on:
  // LoadDecisionsRefuseItsOwnAddressesWithoutAskingTheTarget expects an absent answer to allow and
  // false to stop it.
  std::optional<bool> answer;
  std::function<void()> onFinish;
  std::vector<std::string> log;
};

class KZJavascriptBridgeTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "web tests need a display: run under xvfb-run";
    // The first web view kind seen is kept for the whole process, so without this reset a test
    // with the other kind would inherit the choice of the one before it.
    KZJBResetWebViewKind();
    server.on("GET", "/calling.html", qvtest::Reply::text(kCallingPage, "text/html"));
    server.on("GET", "/plain.html",
              qvtest::Reply::text("<html><body>plain</body></html>", "text/html"));
  }
  void TearDown() override {
    KZJBResetWebViewKind();
    // The bundle path is static too: left alone, the directory set by useDebugScript would carry
    // over into the next test.
    base::Bundle::setMainPath("");
    NetTest::TearDown();
  }

  // A UIWebView with the forward target as its delegate, and its bridge with "nativeAdd" bound.
  void makeBridge() {
    webView = web::WebView::create({0, 0, 375, 667});
    // The delegate must be in place before the bridge is built, so that the bridge finds it and
    // passes calls on to it.
    webView->setDelegate(target);
    bridge = KZJavascriptBridge::initWhitWebview(webView);
    // The event is logged before the reply goes out. For {a: 2, b: 3} it reads `nativeAdd
    // {"a":2,"b":3}` and the page's callback gets 5.
    bridge->bindMethod("nativeAdd", [this](const auto& args, auto respond) {
      events.push_back("nativeAdd " + (args ? args->dump() : "-"));
      respond(base::Json((*args)["a"].template get<int>() + (*args)["b"].template get<int>()));
    });
    bridge->onJsBridgeReady([this](const auto&, auto) { events.push_back("ready"); });
  }

  void load(const std::string& path) {
    // Both counts are taken before the request because the records keep the entries of earlier
    // loads; each wait is for one more than was there. A debug script that sends no ready call
    // would time out in the second wait, so tests with such a script use loadToFinish.
    const size_t before = finishes();
    const auto readies = [&] { return std::count(events.begin(), events.end(), "ready"); };
    const auto readyBefore = readies();
    webView->loadRequest({.url = server.url(path)});
    ASSERT_TRUE(qvtest::runUntil([&] { return finishes() > before; }, kPageTimeout));
    // The script's own first call has been fetched: the page's queue is empty again.
    ASSERT_TRUE(qvtest::runUntil([&] { return readies() > readyBefore; }, kPageTimeout));
  }
  size_t finishes() const {
    return std::count_if(target->log.begin(), target->log.end(),
                         [](const auto& entry) { return entry.starts_with("finish"); });
  }
  base::Json pageRecord() {
    // Works only on a page that sets `window.record`; elsewhere JSON.stringify gives undefined,
    // which is no JSON text to parse.
    return base::Json::parse(
        webView->stringByEvaluatingJavaScriptFromString("JSON.stringify(window.record)"));
  }
  // Loads `path` and runs the loop until the delegate behind the bridge heard its finish.
  void loadToFinish(const std::string& path) {
    const size_t before = finishes();
    webView->loadRequest({.url = server.url(path)});
    ASSERT_TRUE(qvtest::runUntil([&] { return finishes() > before; }, kPageTimeout));
  }
  // The bridge injects `script` instead of its own: the bundle's test file, in debug.
  void useDebugScript(const std::string& script) {
    // Call it after makeBridge, since it sets a flag on the bridge, and before the load whose
    // document should get the script.
    const std::string bundle = qvtest::sandboxRoot() + "/DebugBundle";
    std::filesystem::create_directories(bundle);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // bundle path points to it.
    std::ofstream(bundle + "/KZJavascriptBridgeTest.js") << script;
    base::Bundle::setMainPath(bundle);
    bridge->setIsDebug(true);
  }
  // Invokes a page method and runs the loop until its reply arrived.
  std::optional<base::Json> invokeAndWait(const std::string& method,
                                          std::optional<base::Json> args = std::nullopt) {
    // The outer optional says whether a reply came, the inner one whether it carried data. A
    // single optional could not tell a reply without data from no reply yet.
    std::optional<std::optional<base::Json>> reply;
    bridge->invoke(method, std::move(args), [&](const auto& data) { reply = data; });
    // An ASSERT cannot be used in a function that returns a value. After a timeout the result is
    // nullopt, the same as for a reply without data, but the test is already marked as failed.
    EXPECT_TRUE(qvtest::runUntil([&] { return reply.has_value(); }, kPageTimeout)) << method;
    return reply.value_or(std::nullopt);
  }

  // Members are destroyed in reverse order: the bridge goes before the web view, and the server
  // outlasts them both.
  qvtest::TestServer server;
  std::shared_ptr<ForwardTarget> target = std::make_shared<ForwardTarget>();
  std::shared_ptr<web::WebView> webView;
  std::shared_ptr<KZJavascriptBridge> bridge;
  std::vector<std::string> events;
};

TEST_F(KZJavascriptBridgeTest, InjectsAtFinishAndCarriesCallsAndRepliesBothWays) {
  makeBridge();
  load("/calling.html");
  // The delegate behind the bridge hears the finish with the script in place.
  EXPECT_EQ(target->log.back(), "finish object");

  // Three entries are due from the page's ready function: 'ready', the sum and the list of names.
  // The last two arrive through replies, after load has returned.
  ASSERT_TRUE(qvtest::runUntil([&] { return pageRecord().size() >= 3; }, kPageTimeout));
  // The page's nativeAdd call comes first: its ready function had queued it by the time the
  // script's own ready call was handled.
  EXPECT_EQ(events, (std::vector<std::string>{R"(nativeAdd {"a":2,"b":3})", "ready"}));
  auto record = pageRecord();
  EXPECT_EQ(record[0], "ready");
  EXPECT_EQ(record[1], (base::Json{{"sum", 5}}));
  auto names = record[2]["names"];
  // The test itself bound only nativeAdd and a ready handler; the list must also hold names that
  // the bridge answers on its own.
  for (const char* name : {"nativeAdd", "ON_JS_BRIDGE_READY", "getNativeBindMethods",
                           "GET_NATIVE_BIND_METHOD_NAMES"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }

  EXPECT_EQ(invokeAndWait("pageEcho", base::Json{{"n", 1}}), (base::Json{{"echoed", {{"n", 1}}}}));
  // pageEcho records its argument before it calls back, so once the reply is here the argument is
  // the record's last entry.
  EXPECT_EQ(pageRecord().back(), (base::Json{{"n", 1}}));
  // The page binds no method of this name; the page script answers it with the names bound in the
  // page.
  auto pageNames = invokeAndWait("GET_JS_BIND_METHOD_NAMES");
  ASSERT_TRUE(pageNames);
  EXPECT_NE(std::find(pageNames->begin(), pageNames->end(), "pageEcho"), pageNames->end());
}

TEST_F(KZJavascriptBridgeTest, TextsCrossUnchangedBothWays) {
  makeBridge();
  load("/calling.html");
  // Each text holds something that could end or alter a script string if it were pasted in raw:
  // quotes, line breaks, the separators U+2028 and U+2029, a closing script tag. The one made of
  // backslash pairs would change if it were unescaped once too often.
  const std::vector<std::string> texts = {
      "back\\slash", "double\"quote", "single'quote",  "line\nfeed", "carriage\rreturn",
      "form\ffeed",  "line\u2028sep", "para\u2029sep", "\\'\\\"\\n", "车况\t</script>",
  };
  for (const auto& text : texts) {
    auto reply = invokeAndWait("pageEcho", base::Json(text));
    EXPECT_EQ(reply, (base::Json{{"echoed", text}})) << text;
    // The reply covers the way there and back; the page's own record covers the way there alone,
    // so two errors that cancel out would still show here.
    EXPECT_EQ(pageRecord().back(), base::Json(text)) << text;
  }
}

TEST_F(KZJavascriptBridgeTest, RepliesLeaveFalsyDataOutAndOnlyTheFirstCounts) {
  makeBridge();
  load("/calling.html");
  ASSERT_TRUE(qvtest::runUntil([&] { return pageRecord().size() >= 3; }, kPageTimeout));

  // The page calls back with 0, yet the reply arrives without data: a falsy value is left out of
  // it.
  EXPECT_EQ(invokeAndWait("zero"), std::nullopt);
  int bothReplies = 0;
  bool missingReplied = false;
  bridge->invoke("missing", std::nullopt, [&](const auto&) { missingReplied = true; });
  // The page method calls back with 'first' and then returns 'second'. The counter is needed
  // because the check inside the callback would pass unnoticed if no reply came at all.
  bridge->invoke("both", std::nullopt, [&](const auto& data) {
    ++bothReplies;
    EXPECT_EQ(data, base::Json("first"));
  });
  // A later round trip has come back, so anything for the two calls above has too.
  invokeAndWait("pageEcho", base::Json("after"));
  EXPECT_EQ(bothReplies, 1);
  EXPECT_FALSE(missingReplied);
}

TEST_F(KZJavascriptBridgeTest, CallbackIdentifiersCountPerBridgeAndPerDocument) {
  makeBridge();
  // Binding nativeAdd and the ready handler in makeBridge used up no identifier, so the count
  // starts at 1 here. A null callback gets no identifier.
  EXPECT_EQ(bridge->createCallbackId([](const auto&) {}), "native_callback_1");
  EXPECT_EQ(bridge->createCallbackId([](const auto&) {}), "native_callback_2");
  EXPECT_EQ(bridge->createCallbackId(nullptr), std::nullopt);

  // The page's queue read before the trigger fetches it: the identifiers the page gave.
  const char* firstPageCall =
      "KZJavascriptBridge.invoke('x', 1, function () {});"
      "JSON.parse(KZJavascriptBridge._getJsCommands())[0].callbackId";
  // Each round loads a new document, and the page's count starts again at 1. load has waited until
  // the script's own first call was fetched, so entry 0 of the queue is the call made here.
  for (int round = 0; round < 2; ++round) {
    load("/plain.html");
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString(firstPageCall), "js_callback_1");
  }
}

TEST_F(KZJavascriptBridgeTest, ReceivedTextThatIsNotAJsonArrayRunsNothing) {
  makeBridge();
  load("/calling.html");
  ASSERT_TRUE(qvtest::runUntil([&] { return pageRecord().size() >= 3; }, kPageTimeout));
  // The first two would set `window.pwned` if they were evaluated as script. The third is valid
  // JSON and names a bound method, but it is an object and not an array.
  const std::vector<std::string> texts = {
      "[window.pwned = 1]",
      "window.pwned = 1, []",
      R"({"methodName": "pageEcho", "methodArgs": "pwned"})",
      "not json",
  };
  const size_t before = pageRecord().size();
  for (const auto& text : texts) {
    // dump() turns the text into a quoted script string, so it reaches the page function as one
    // string argument and is not run by this evaluation itself.
    webView->stringByEvaluatingJavaScriptFromString("KZJavascriptBridge._receiveCommands(" +
                                                    base::Json(text).dump() + ")");
  }
  // A command sent after them has been handled, so theirs would have been too.
  invokeAndWait("pageEcho", base::Json("after"));
  EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("typeof window.pwned"), "undefined");
  // Only the "after" call may add an entry; the third text would have added "pwned" as well.
  EXPECT_EQ(pageRecord().size(), before + 1);
}

// A queue is read whole or not at all: within the size cap and the JSON reader's depth, each object
// of its array is a command. Every refusal is said on the console with its reason.
TEST(KZJavascriptBridgeQueue, ReadsAQueueWithinItsSizeAndDepthOrNothingOfIt) {
  // The head opens an array and an object before the brackets start. With 510 brackets the depth
  // is 512, which is read; with 511 it is 513, which is refused.
  const auto nested = [](const char* head, int depth) {
    return std::string(head) + std::string(depth, '[') + std::string(depth, ']') + "}]";
  };
  const size_t cap = KZJavascriptBridge::kMaxQueueBytes;
  struct Case {
    std::string name;
    std::string text;
    std::optional<std::vector<std::string>> methods;  // absent: refused
    std::string reason;                               // what the console says of a refusal
  };
  // The two size cases stand on either side of the cap: four bytes of brackets and quotes plus cap
  // - 4 letters make exactly 1048576, one letter more makes 1048577. The accepted one holds a
  // string and no object, so it yields an empty list of commands.
  const Case cases[] = {
      {"calls, a reply and a stray value",
       R"([{"methodName":"a","methodArgs":{"n":1}},1,{"returnCallbackId":"r"}])",
       std::vector<std::string>{"a", "-"}},
      {"as deep as the reader takes", nested(R"([{"methodName":"a","methodArgs":)", 510),
       std::vector<std::string>{"a"}},
      {"one level deeper", nested(R"([{"methodName":"a","methodArgs":)", 511), std::nullopt,
       "no JSON: Too deeply nested."},
      {"nested 100,000 deep", nested(R"([{"methodName":"a","methodArgs":)", 100000), std::nullopt,
       "no JSON: Too deeply nested."},
      {"a megabyte", "[\"" + std::string(cap - 4, 'a') + "\"]", std::vector<std::string>{}},
      {"a byte over a megabyte", "[\"" + std::string(cap - 3, 'a') + "\"]", std::nullopt,
       "of 1048577 bytes (at most 1048576)"},
      {"an object", R"({"methodName":"a"})", std::nullopt, "not an array"},
      {"cut short", R"([{"methodName":"a")", std::nullopt, "no JSON: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The refusal is written to stderr, so the capture encloses this one call and nothing else.
    testing::internal::CaptureStderr();
    const auto commands = KZJavascriptBridge::readCommands(c.text);
    const std::string console = testing::internal::GetCapturedStderr();
    // A case without a reason is one that is read, and the console must then stay silent.
    if (c.reason.empty()) {
      EXPECT_EQ(console, "");
    } else {
      EXPECT_NE(console.find("refused a command queue"), std::string::npos) << console;
      EXPECT_NE(console.find(c.reason), std::string::npos) << console;
    }
    ASSERT_EQ(commands.has_value(), c.methods.has_value());
    if (!commands) continue;
    std::vector<std::string> methods;
    // A reply carries no method name and shows as "-"; the stray 1 in the first case is skipped
    // and leaves no entry.
    for (const auto& command : *commands) methods.push_back(command.methodName.value_or("-"));
    EXPECT_EQ(methods, *c.methods);
  }
}

// A page may fill its whole queue with one call's arguments; they arrive whole and in order.
TEST(KZJavascriptBridgeQueue, ReadsAQueueOfAsManyArgumentsAsItsSizeHolds) {
  std::string text = R"([{"methodName":"a","methodArgs":{)";
  int members = 0;
  // The margin of 16 leaves room for the last member and the closing. An entry such as "100000":5
  // with its comma takes 11 bytes, so the loop ends at cap - 6 at most, and the two bytes added
  // below make cap - 4.
  for (; text.size() < KZJavascriptBridge::kMaxQueueBytes - 16; ++members)
    text += "\"" + std::to_string(members) + "\":" + std::to_string(members % 7) + ",";
  // The comma after the last member becomes the brace that closes the arguments; the next line
  // closes the command and the array.
  text.back() = '}';
  text += "}]";
  const auto commands = KZJavascriptBridge::readCommands(text);
  ASSERT_TRUE(commands);
  ASSERT_EQ(commands->size(), 1u);
  const auto& args = *commands->front().methodArgs;
  ASSERT_EQ(args.size(), size_t(members));
  EXPECT_EQ(args.begin().key(), "0");
  for (int i = 0; i < members; ++i) {
    // Stops at the first mismatch, as there are over a hundred thousand members to compare.
    if (base::member(args, std::to_string(i)) != base::Json(i % 7)) FAIL() << "argument " << i;
  }
}

TEST_F(KZJavascriptBridgeTest, AHostileQueueRunsNoneOfItsCommandsAndTheBridgeGoesOn) {
  makeBridge();
  load("/calling.html");
  ASSERT_TRUE(qvtest::runUntil([&] { return pageRecord().size() >= 3; }, kPageTimeout));
  // A page may answer the fetch with a text of its own; a good call leads each queue.
  const std::string call = R"('[{"methodName":"nativeAdd","methodArgs":{"a":1,"b":1}},')";
  struct Case {
    const char* name;
    std::string queue;  // script of the text the page's fetch answers
  };
  // The first queue is about 200,000 bytes, well under the cap, so its depth alone gets it
  // refused. In the second, the letters alone fill the cap and the text around them exceeds it.
  const Case cases[] = {
      {"nested 100,000 deep",
       call + R"( + '{"methodName":"nativeAdd","methodArgs":' + '['.repeat(100000) +)"
              R"( ']'.repeat(100000) + '}]')"},
      {"over a megabyte",
       call + R"( + '{"methodName":"x","methodArgs":"' + 'a'.repeat(1048576) + '"}]')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // load has already logged a nativeAdd and a ready; without clearing them the check for no
    // events below could not hold.
    events.clear();
    // The replacement works once: it puts the real function back before it returns the queue, so
    // the next fetch reads the page's true queue.
    webView->stringByEvaluatingJavaScriptFromString(
        "window.fetched = false; var get = KZJavascriptBridge._getJsCommands;"
        "KZJavascriptBridge._getJsCommands = function () {"
        "  KZJavascriptBridge._getJsCommands = get; fetched = true; return " +
        c.queue + "; };");
    testing::internal::CaptureStderr();
    bridge->receiveCommands();
    // Its reply comes through a fetch after the hostile one.
    EXPECT_EQ(invokeAndWait("pageEcho", base::Json("after")), (base::Json{{"echoed", "after"}}));
    const std::string console = testing::internal::GetCapturedStderr();
    // Shows that the prepared text really was fetched; otherwise the absence of events would prove
    // nothing.
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("String(fetched)"), "true");
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_NE(console.find("refused a command queue"), std::string::npos) << console;
  }
}

TEST_F(KZJavascriptBridgeTest, LoadDecisionsRefuseItsOwnAddressesWithoutAskingTheTarget) {
  makeBridge();
  load("/plain.html");
  // Counts the fetches by wrapping the page's function. load has already waited for the script's
  // own first call, so that fetch is not counted in a case.
  webView->stringByEvaluatingJavaScriptFromString(
      "window.fetches = 0; var get = KZJavascriptBridge._getJsCommands;"
      "KZJavascriptBridge._getJsCommands = function () { fetches++; return get(); };");
  struct Case {
    std::string url;
    std::optional<bool> targetAnswer;
    bool allowed;
    bool asksTarget;
    int fetches;
  };
  // For the bridge's own addresses the target would say true, so a refusal can only be the
  // bridge's. about:blank is matched whole: with "#x" added, the question goes to the target.
  const std::vector<Case> cases = {
      {"about:blank", true, false, false, 0},
      {"kzjb://_PLENAVIA_JAVASCRIPT_BRIDGE_", true, false, false, 1},
      {"kzjb://other", true, false, false, 0},
      {"about:blank#x", false, false, true, 0},
      {"http://m.quorvane.test/a", false, false, true, 0},
      {"http://m.quorvane.test/a", std::nullopt, true, true, 0},
  };
  for (const auto& c : cases) {
    target->log.clear();
    target->answer = c.targetAnswer;
    webView->stringByEvaluatingJavaScriptFromString("fetches = 0");
    auto decision = bridge->webViewShouldStartLoadWithRequest(*webView, net::Request{.url = c.url},
                                                              web::NavigationType::Other);
    // Lets a fetch that the decision left to the main loop take place before the count is read.
    qvtest::drainMainLoop();
    EXPECT_EQ(decision, c.allowed) << c.url;
    EXPECT_EQ(!target->log.empty(), c.asksTarget) << c.url;
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("String(fetches)"),
              std::to_string(c.fetches))
        << c.url;
  }
  // Another web view's questions are allowed without a look.
  auto other = web::WebView::create();
  target->log.clear();
  EXPECT_EQ(bridge->webViewShouldStartLoadWithRequest(*other, net::Request{.url = "about:blank"},
                                                      web::NavigationType::Other),
            true);
  EXPECT_TRUE(target->log.empty());
}

TEST_F(KZJavascriptBridgeTest, ALaterDelegateIsServedBehindTheBridgeWhichIsFreedWithItsOwner) {
  makeBridge();
  auto newer = std::make_shared<ForwardTarget>();
  webView->setDelegate(newer);
  // Setting a delegate after the bridge was built does not displace the bridge: the web view still
  // reports it as its delegate, and the newcomer is served through it.
  EXPECT_EQ(webView->delegate().get(), static_cast<web::WebViewDelegate*>(bridge.get()));
  EXPECT_EQ(bridge->delegate(), newer);

  const size_t before = target->log.size();
  webView->loadRequest({.url = server.url("/plain.html")});
  ASSERT_TRUE(qvtest::runUntil(
      [&] { return !newer->log.empty() && newer->log.back().starts_with("finish"); },
      kPageTimeout));
  EXPECT_EQ(newer->log, (std::vector<std::string>{"ask " + server.url("/plain.html"), "start",
                                                  "finish object"}));
  EXPECT_EQ(target->log.size(), before);

  std::weak_ptr<KZJavascriptBridge> weak = bridge;
  // The fixture holds the only owning reference. If the web view or a bound handler kept the
  // bridge alive, the weak pointer would not expire.
  bridge.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(KZJavascriptBridgeTest, OnlyTheTwoWebViewKindsAreServedAndTheFirstKindStays) {
  EXPECT_THROW(KZJavascriptBridge::initWhitWebview(nullptr), KZJavascriptBridgeException);
  auto plain = ui::View::create({0, 0, 10, 10});
  // The exception is caught by hand because its text is checked too, not only its type.
  try {
    KZJavascriptBridge::initWhitWebview(plain);
    ADD_FAILURE() << "a plain view was accepted";
  } catch (const KZJavascriptBridgeException& error) {
    EXPECT_STREQ(error.what(), "webview must be UIWebView or WKWebView");
  }
  // The WKWebView comes first and fixes the kind as 2; the other view and even null then get the
  // same answer. The refused views above must not have fixed a kind.
  EXPECT_EQ(KZJBWebViewKind(web::WKWebView::create().get()), 2);
  EXPECT_EQ(KZJBWebViewKind(web::WebView::create().get()), 2);
  EXPECT_EQ(KZJBWebViewKind(nullptr), 2);
}

TEST_F(KZJavascriptBridgeTest, TheSecondKindInjectsBeforeTheTargetsFinishAndCallsBothWays) {
  auto view = web::WKWebView::create({0, 0, 375, 667});
  view->setNavigationDelegate(target);
  bridge = KZJavascriptBridge::initWhitWebview(view);
  bridge->bindMethod("nativeAdd", [this](const auto& args, auto respond) {
    events.push_back("nativeAdd " + (args ? args->dump() : "-"));
    respond(base::Json(5));
  });
  std::optional<base::Json> echoed;
  // Invoked from the target's finish: it must reach the page's script.
  target->onFinish = [&] {
    bridge->invoke("pageEcho", base::Json("from finish"), [&](const auto& data) { echoed = data; });
  };
  view->loadRequest({.url = server.url("/calling.html")});
  ASSERT_TRUE(qvtest::runUntil([&] { return echoed.has_value(); }, kPageTimeout));
  EXPECT_EQ(*echoed, (base::Json{{"echoed", "from finish"}}));
  ASSERT_TRUE(qvtest::runUntil([&] { return !events.empty(); }, kPageTimeout));
  EXPECT_EQ(events[0], R"(nativeAdd {"a":2,"b":3})");
}

TEST_F(KZJavascriptBridgeTest, InDebugThePageScriptComesFromTheBundlesTestFile) {
  makeBridge();
  // Checked before debug is switched on: by default the bridge's own script is used, recognised by
  // the name of its receiving function.
  EXPECT_NE(bridge->injectionCode().find("_receiveCommands"), std::string::npos);
  useDebugScript("window.KZJavascriptBridge = {debug: 1};");
  loadToFinish("/plain.html");
  EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("String(KZJavascriptBridge.debug)"),
            "1");
}

// The debug script counts its runs in the document: it runs in every document that lacks the
// bridge, once, and in none that has its own.
TEST_F(KZJavascriptBridgeTest, ThePageScriptRunsOnceInEachDocumentThatLacksIt) {
  server.on("GET", "/own.html",
            qvtest::Reply::text("<script>window.KZJavascriptBridge = {own: 1};</script>own",
                                "text/html"));
  makeBridge();
  useDebugScript("window.runs = (window.runs || 0) + 1; window.KZJavascriptBridge = {};");
  const struct {
    const char* path;
    // The own page's script sets the bridge first, so the debug script never runs there and `runs`
    // stays undefined. The second plain load shows that a new document starts over with 1.
    const char* runs;
  } cases[] = {{"/plain.html", "1"}, {"/own.html", "undefined"}, {"/plain.html", "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    loadToFinish(c.path);
    EXPECT_EQ(target->log.back(), "finish object");
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("String(window.runs)"), c.runs);
  }
}

// A page that watches its own name sees the check's test and the page script run in one
// evaluation: what the test queued for after it runs only once the script has run too, so the
// delegate's finish waits for one answer from the engine's process, not two.
TEST_F(KZJavascriptBridgeTest, TheCheckTestsAndRunsThePageScriptInOneEvaluation) {
  server.on("GET", "/watching.html", qvtest::Reply::text(R"HTML(<script>
window.seen = [];
Object.defineProperty(window, 'KZJavascriptBridge', {configurable: true, get: function () {
  seen.push('looked up');
  Promise.resolve().then(function () { seen.push('after the evaluation'); });
}});
</script>watching)HTML",
                                                         "text/html"));
  makeBridge();
  // Replacing the getter with a plain value keeps later lookups, such as the delegate's typeof at
  // finish, out of `seen`. It is possible because the page made the property configurable.
  useDebugScript(
      "seen.push('script ran');"
      "Object.defineProperty(window, 'KZJavascriptBridge', {value: {}});");
  loadToFinish("/watching.html");
  EXPECT_EQ(target->log.back(), "finish object");
  // Promise callbacks wait until the running script has ended. With the test and the script in two
  // evaluations, the order would be "looked up, after the evaluation, script ran".
  EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("seen.join(', ')"),
            "looked up, script ran, after the evaluation");
}

TEST_F(KZJavascriptBridgeTest, TheSecondKindAnswersEveryDecisionOnce) {
  auto view = web::WKWebView::create({0, 0, 375, 667});
  view->setNavigationDelegate(target);
  bridge = KZJavascriptBridge::initWhitWebview(view);
  auto other = web::WKWebView::create();
  struct Case {
    web::WKWebView* view;
    std::string url;
    web::NavigationActionPolicy policy;
  };
  // The target answers through the default, which allows.
  const std::vector<Case> cases = {
      {view.get(), "about:blank", web::NavigationActionPolicy::Cancel},
      {view.get(), "kzjb://_PLENAVIA_JAVASCRIPT_BRIDGE_", web::NavigationActionPolicy::Cancel},
      {view.get(), "kzjb://other", web::NavigationActionPolicy::Cancel},
      {view.get(), "http://m.quorvane.test/", web::NavigationActionPolicy::Allow},
      {other.get(), "about:blank", web::NavigationActionPolicy::Allow},
  };
  for (const auto& c : cases) {
    // The answers are collected in a list, so a second call of the handler fails the comparison
    // just as a missing one does; draining the loop gives a late one time to arrive.
    std::vector<web::NavigationActionPolicy> answers;
    bridge->webViewDecidePolicyForNavigationAction(
        *c.view, {.request = net::Request{.url = c.url}},
        [&](web::NavigationActionPolicy policy) { answers.push_back(policy); });
    qvtest::drainMainLoop();
    EXPECT_EQ(answers, std::vector<web::NavigationActionPolicy>{c.policy}) << c.url;
  }
  // Responses are allowed for the bridge's own view and for a foreign one alike, and the handler
  // must have run once by the time the call returns.
  for (auto* each : {view.get(), other.get()}) {
    int answers = 0;
    bridge->webViewDecidePolicyForNavigationResponse(
        *each, {}, [&](web::NavigationResponsePolicy policy) {
          ++answers;
          EXPECT_EQ(policy, web::NavigationResponsePolicy::Allow);
        });
    EXPECT_EQ(answers, 1);
  }
}

}  // namespace
