/*
 * Checks the text helpers: UTF-16 counting and cutting over UTF-8 strings, numeric ordering,
 * search and replacement, trimming, pinyin and percent coding. Most tests run a table of inputs
 * and expected results through one function. The pinyin tests also share state, the
 * transliteration rules that base::releasePinyinRules() drops and a later base::pinyin() builds
 * anew, so none of them may rely on what an earlier one left behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/text.h"
#include "platform/base/text_encoding.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro of its own, Clang through __has_feature.
#define QV_TEXT_TESTS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The question stands in an inner #if because a compiler without __has_feature could not parse the
// call, even behind a false condition on the same line.
#define QV_TEXT_TESTS_UNDER_ASAN 1
#endif
#endif
#ifndef QV_TEXT_TESTS_UNDER_ASAN
#define QV_TEXT_TESTS_UNDER_ASAN 0
#endif
#if QV_TEXT_TESTS_UNDER_ASAN
// The sanitizer runtime's own count; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

TEST(Utf16, CountsUnitsAsThePhoneDoes) {
  struct Case {
    const char* text;
    std::size_t units;
  };
  // Broken UTF-8 is counted too: 0xff and 0xfe give one unit each, the cut-short 0xe8 0xbd one for
  // both bytes.
  for (Case c : {Case{"", 0}, Case{"abc", 3}, Case{"二手车", 3}, Case{"é", 1}, Case{"😀", 2},
                 Case{"a😀车", 4}, Case{"\xff\xfe", 2}, Case{"\xe8\xbd", 1}}) {
    EXPECT_EQ(base::utf16Length(c.text), c.units) << c.text;
  }
}

TEST(Utf16, CutsNeverSplitACharacter) {
  const std::string text = "a😀车b";  // units: a=0, 😀=1..2, 车=3, b=4
  struct Case {
    base::TextRange range;
    const char* expected;
  };
  const Case cases[] = {
      {{0, 1}, "a"},   {{1, 2}, "😀"},  {{3, 1}, "车"}, {{0, 2}, "a"},  // end inside 😀
      {{2, 2}, "😀车"}, {{4, 99}, "b"}, {{9, 1}, ""},   {{0, SIZE_MAX}, "a😀车b"},
  };
  for (const Case& c : cases) {
    // Both ends of a range move back to the start of the character they fall into: {0, 2} ends
    // inside 😀 and gives only a, while {2, 2} starts inside it and gives 😀车. A length past the end
    // is cut to the text, and a start past the end gives an empty string.
    std::string cut = base::utf16Substring(text, c.range);
    EXPECT_EQ(cut, c.expected) << c.range.location << "+" << c.range.length;
    EXPECT_TRUE(base::isValidUtf8(cut));
  }
  EXPECT_EQ(base::utf16Prefix(text, 2), "a");
  EXPECT_EQ(base::utf16Prefix(text, 3), "a😀");
  // The number is where the suffix starts, not how long it is: 3 is the start of 车, and 2 lies
  // inside 😀, so the cut moves back to 1.
  EXPECT_EQ(base::utf16Suffix(text, 3), "车b");
  EXPECT_EQ(base::utf16Suffix(text, 2), "😀车b");
  // Three units are a and 😀, which take 1 + 4 = 5 bytes in UTF-8.
  EXPECT_EQ(base::utf8Offset(text, 3), 5u);
  EXPECT_EQ(base::utf16Offset(text, 5), 3u);
}

TEST(Utf16, ConvertsBothWays) {
  EXPECT_EQ(base::toUtf16("a😀车"), u"a😀车");
  EXPECT_EQ(base::fromUtf16(u"a😀车"), "a😀车");
  // A high surrogate without its partner becomes U+FFFD. It is built from a number because a
  // string literal cannot name a surrogate.
  EXPECT_EQ(base::fromUtf16(std::u16string(1, char16_t(0xD83D)) + u"x"), "\uFFFDx");
  EXPECT_EQ(base::toUtf16("\xffx"), u"\uFFFDx");
}

TEST(NumericComparison, OrdersDigitRunsByValueAndTheRestByCode) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Results are exactly -1, 0 or 1. Leading zeros do not matter, so a007 equals a7, and the
  // twenty-digit case exceeds 64 bits, so runs cannot be compared by way of a built-in integer.
  const Case cases[] = {
      {"a9", "a10", -1},
      {"p2", "p10", -1},
      {"_appid", "appversion", -1},
      {"B", "a", -1},
      {"abc", "abcd", -1},
      {"v3.1.9", "v3.10.0", -1},
      {"a007", "a7", 0},
      {"x10y2", "x10y10", -1},
      {"", "", 0},
      {"99999999999999999999", "100000000000000000000", -1},
      {"a", "车", -1},
      {"\uFFFF", "😀", 1},  // UTF-16 order: U+FFFF > surrogates
      {"car9", "car", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(base::compareNumeric(c.a, c.b), c.order);
    // Swapping the operands must flip the sign, as sorting needs a consistent order.
    EXPECT_EQ(base::compareNumeric(c.b, c.a), -c.order);
  }
}

TEST(NumericComparison, SortsKeysStably) {
  std::vector<std::string> keys = {"p10", "sign", "p2", "a007", "_t", "p1", "a7", "appversion"};
  // a007 and a7 compare equal, so only a stable sort is sure to keep them in the order they came.
  std::stable_sort(keys.begin(), keys.end(), base::NumericLess());
  EXPECT_THAT(keys,
              testing::ElementsAre("_t", "a007", "a7", "appversion", "p1", "p2", "p10", "sign"));
}

TEST(FindAndReplace, IgnoresCaseWhenAsked) {
  using base::CaseSensitivity;
  EXPECT_EQ(base::findText("xxHELLOxx", "hello", CaseSensitivity::insensitive),
            (base::TextRange{2, 5}));
  EXPECT_FALSE(base::findText("xxHELLOxx", "hello"));
  // Ignoring case does not expand ß to SS, so the two spellings stay different.
  EXPECT_EQ(base::findText("😀 Straße", "STRASSE", CaseSensitivity::insensitive), std::nullopt);
  EXPECT_EQ(base::findText("😀 ÉCOLE", "école", CaseSensitivity::insensitive),
            (base::TextRange{3, 5}));
  // An empty target is not found anywhere; likewise replaceAll leaves the text as it is when the
  // target is empty.
  EXPECT_FALSE(base::findText("abc", ""));

  struct Case {
    const char* text;
    const char* target;
    const char* replacement;
    const char* insensitive;
    const char* sensitive;
  };
  // Matches are taken from the left without overlap, so aaaa holds aa twice and becomes bb.
  const Case cases[] = {
      {"Car car CAR", "car", "车", "车 车 车", "Car 车 CAR"},
      {"<P>a</p>", "<p>", "", "a</p>", "<P>a</p>"},
      {"aaaa", "aa", "b", "bb", "bb"},
      {"abc", "", "x", "abc", "abc"},
      {"", "a", "b", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base::replaceAll(c.text, c.target, c.replacement, CaseSensitivity::insensitive),
              c.insensitive);
    EXPECT_EQ(base::replaceAll(c.text, c.target, c.replacement), c.sensitive);
  }
}

TEST(Trim, RemovesUnicodeWhiteSpaceAndLineBreaksAtBothEnds) {
  struct Case {
    const char* text;
    const char* trimmed;
  };
  // The ideographic space, no-break space, line separator and next-line character are all trimmed;
  // U+200B stays, since Unicode does not class it as white space. Blanks inside the text are kept.
  for (Case c : {Case{"  a b  ", "a b"}, Case{"\t\r\n车\n", "车"}, Case{"\u3000张三\u00a0", "张三"},
                 Case{"\u2028x\u0085", "x"}, Case{" \n\t ", ""}, Case{"", ""},
                 Case{"\u200bzero", "\u200bzero"}}) {
    EXPECT_EQ(base::trimWhitespace(c.text), c.trimmed);
  }
}

TEST(Pinyin, TransliteratesChineseNamesForSorting) {
  struct Case {
    const char* name;
    const char* latin;
  };
  // Syllables come out separated by blanks and without tone marks; accents on Latin letters go
  // too, and digits pass unchanged.
  for (Case c : {Case{"张三", "zhang san"}, Case{"李四", "li si"}, Case{"王小明", "wang xiao ming"},
                 Case{"Zoë 王", "Zoe wang"}, Case{"13800138000", "13800138000"}, Case{"", ""}}) {
    EXPECT_EQ(base::pinyin(c.name), c.latin);
  }
  // Sorting by the Latin form puts 李 (li) before 王 (wang) before 张 (zhang).
  std::vector<std::string> names = {"张三", "王小明", "李四"};
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return base::pinyin(a) < base::pinyin(b);
  });
  EXPECT_THAT(names, testing::ElementsAre("李四", "王小明", "张三"));
}

// The rules are shared by every thread and let go on a memory warning: threads sorting names at
// once, and a call after the release, read as before.
TEST(Pinyin, ReadsAlikeOnSeveralThreadsAndAfterItsRulesAreReleased) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"张三", "zhang san"}, {"李四", "li si"}, {"王小明", "wang xiao ming"}, {"赵六", "zhao liu"}};
  // Four threads each read the four names fifty times, 800 readings in all, and may count a wrong
  // one at the same moment.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([&] {
      for (int round = 0; round < 50; ++round) {
        for (const auto& [name, latin] : names) {
          if (base::pinyin(name) != latin) ++wrong;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);

  // The second release finds nothing left to free and must do no harm; the readings after it need
  // the rules built again.
  base::releasePinyinRules();
  base::releasePinyinRules();
  for (const auto& [name, latin] : names) EXPECT_EQ(base::pinyin(name), latin);
}

// By a transliterator's ID, ICU would keep the compiled rules for the process's life, and a
// release would free nothing of them.
TEST(Pinyin, ReleasedRulesGiveTheirMegabytesBack) {
  const auto heapInUse = []() -> std::size_t {
#if QV_TEXT_TESTS_UNDER_ASAN
    // The sanitizer's allocator stands in for glibc's, which then counts nothing.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    // glibc serves large requests by mmap and counts them apart from its arenas, so both figures
    // are needed.
    return heap.uordblks + heap.hblkhd;
#endif
  };
  // Makes sure the rules are in memory before measuring, whichever test ran earlier.
  ASSERT_EQ(base::pinyin("张三"), "zhang san");
  const std::size_t built = heapInUse();
  base::releasePinyinRules();
  const std::size_t released = heapInUse();
  // The megabyte is added to the smaller side because the sizes are unsigned: built - released
  // would wrap to a huge number if the heap had grown.
  EXPECT_GT(built, released + 1024 * 1024) << built << " then " << released;
  EXPECT_EQ(base::pinyin("张三"), "zhang san");
}

TEST(PercentEncoding, KeepsUnreservedAndEncodesEveryOtherByte) {
  struct Case {
    std::string input;
    // Names the characters spared besides letters and digits: with "-._" the letters of a~b.c
    // still pass, the dot is kept and ~ becomes %7E.
    std::string_view kept;
    const char* encoded;
  };
  // Expected forms agree with Python's urllib.parse.quote(input, safe=kept).
  const Case cases[] = {
      {"a b/c", base::kUrlUnreservedCharacters, "a%20b%2Fc"},
      {"AZaz09-_.~", base::kUrlUnreservedCharacters, "AZaz09-_.~"},
      {"车", base::kUrlUnreservedCharacters, "%E8%BD%A6"},
      {"!*'();:@&=+$,/?%#[] ", base::kUrlUnreservedCharacters,
       "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20"},
      {"a~b.c", "-._", "a%7Eb.c"},
      {*base::encodeText("二手车", base::TextEncoding::gb18030), base::kUrlUnreservedCharacters,
       "%B6%FE%CA%D6%B3%B5"},
  };
  for (const Case& c : cases) EXPECT_EQ(base::percentEncode(c.input, c.kept), c.encoded);
}

TEST(PercentEncoding, DecodesEscapesAndRefusesMalformedOnes) {
  struct Case {
    const char* text;
    std::optional<std::string> decoded;
  };
  // One bad escape refuses the whole text, and the decoded bytes must form valid UTF-8. A plus
  // sign stays a plus sign and does not turn into a blank.
  const Case cases[] = {
      {"a%20b%2fc", "a b/c"},
      {"%E8%BD%A6%e8%bd%a6", "车车"},
      {"a+b", "a+b"},
      {"plain", "plain"},
      {"", ""},
      {"%", std::nullopt},
      {"abc%4", std::nullopt},
      {"%G1", std::nullopt},
      {"%E8%BD", std::nullopt},        // a Chinese character cut short
      {"%B6%FE%CA%D6", std::nullopt},  // GB18030 bytes are not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(base::percentDecode(c.text), c.decoded) << c.text;
}

}  // namespace

TEST(Utf16, CodePointsKeepEachCharactersBytesTogether) {
  // The four characters take 1, 3, 2 and 4 bytes, so each UTF-8 length is covered once.
  EXPECT_EQ(base::codePoints("a中é😀"), (std::vector<std::string>{"a", "中", "é", "😀"}));
  EXPECT_TRUE(base::codePoints("").empty());
}
