#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/value.h"

namespace {

using base::Json;

// Member names in an order that is neither sorted nor the order of their numbers.
std::vector<std::string> scrambledNames(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("k" + std::to_string((i * 7919) % count));
  return names;
}

// Every member in `expected` order, each found by name with its value, and nothing else found.
void expectMembers(const Json& object, const std::vector<std::string>& expected) {
  ASSERT_EQ(object.size(), expected.size());
  size_t i = 0;
  for (auto it = object.begin(); it != object.end(); ++it, ++i) {
    EXPECT_EQ(it.key(), expected[i]);
  }
  for (const auto& name : expected) {
    auto found = object.find(name);
    ASSERT_NE(found, object.end()) << name;
    EXPECT_EQ(*found, Json(name + "=")) << name;
  }
  EXPECT_FALSE(object.contains("missing"));
}

Json objectOf(const std::vector<std::string>& names) {
  Json object = Json::object();
  for (const auto& name : names) object[name] = name + "=";
  return object;
}

// Sizes on both sides of where an object starts to keep an index.
constexpr int kSizes[] = {1, 2, 15, 16, 17, 33, 1000};

TEST(JsonObject, KeepsInsertionOrderAndFindsEveryMemberAtEverySize) {
  for (int size : kSizes) {
    SCOPED_TRACE(size);
    const auto names = scrambledNames(size);
    Json object = objectOf(names);
    expectMembers(object, names);
    // Setting a member again changes its value where it stands.
    object[names.front()] = "again";
    EXPECT_EQ(object.begin().key(), names.front());
    EXPECT_EQ(object[names.front()], "again");
    EXPECT_EQ(object.size(), names.size());
  }
}

TEST(JsonObject, FindsTheRightMembersAfterEveryKindOfErasure) {
  for (int size : kSizes) {
    if (size < 4) continue;
    SCOPED_TRACE(size);
    auto names = scrambledNames(size);
    Json object = objectOf(names);
    struct Step {
      const char* what;
      std::function<void(Json&, std::vector<std::string>&)> erase;
    };
    const Step steps[] = {
        {"the first by name",
         [](Json& o, auto& n) {
           EXPECT_EQ(o.erase(n.front()), 1u);
           n.erase(n.begin());
         }},
        {"one in the middle by place",
         [](Json& o, auto& n) {
           o.erase(o.find(n[n.size() / 2]));
           n.erase(n.begin() + long(n.size() / 2));
         }},
        {"the last by name",
         [](Json& o, auto& n) {
           EXPECT_EQ(o.erase(n.back()), 1u);
           n.pop_back();
         }},
        {"a name that is not there", [](Json& o, auto&) { EXPECT_EQ(o.erase("missing"), 0u); }},
        {"a run from the second on",
         [](Json& o, auto& n) {
           auto first = std::next(o.begin());
           o.erase(first, std::next(first, long(n.size() / 2)));
           n.erase(n.begin() + 1, n.begin() + 1 + long(n.size() / 2));
         }},
        {"added again after",
         [](Json& o, auto& n) {
           n.push_back("late");
           o["late"] = "late=";
         }},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.what);
      step.erase(object, names);
      expectMembers(object, names);
    }
  }
}

TEST(JsonObject, CopiesAndMovesFindTheirOwnMembers) {
  const auto names = scrambledNames(100);
  Json original = objectOf(names);
  Json copy = original;
  copy["extra"] = "extra=";
  copy.erase(names[3]);
  expectMembers(original, names);
  Json moved = std::move(copy);
  auto expected = names;
  expected.erase(expected.begin() + 3);
  expected.push_back("extra");
  expectMembers(moved, expected);
  // Order is part of an object's value, as it is of a parameter dictionary.
  EXPECT_NE(objectOf({"a", "b"}), objectOf({"b", "a"}));
  EXPECT_EQ(original, objectOf(names));
}

TEST(JsonObject, ReadTwiceANameKeepsItsFirstPlaceAndItsLastValue) {
  for (int size : kSizes) {
    SCOPED_TRACE(size);
    const auto names = scrambledNames(size);
    std::string text = "{";
    for (const auto& name : names) text += "\"" + name + "\":\"x\",";
    for (const auto& name : names) text += "\"" + name + "\":\"" + name + "=\",";
    text.back() = '}';
    auto object = base::parseJson(text);
    ASSERT_TRUE(object);
    expectMembers(*object, names);
  }
}

// An answer of 10 MB in one object: reading it and finding each member again took the square of
// the member count, and a walk per member would not end within the test's time.
TEST(JsonObject, ReadsAndLooksUpAnObjectOfTenMegabytes) {
  constexpr int kMembers = 900'000;
  std::string text = "{";
  for (int i = 0; i < kMembers; ++i)
    text += "\"" + std::to_string(i) + "\":" + std::to_string(i % 10) + ",";
  text.back() = '}';
  ASSERT_GT(text.size(), 9'500'000u);
  auto object = base::parseJson(text);
  ASSERT_TRUE(object);
  ASSERT_EQ(object->size(), size_t(kMembers));
  for (int i = 0; i < kMembers; ++i) {
    const Json& member = base::member(*object, std::to_string(i));
    if (member != Json(i % 10)) FAIL() << "member " << i << " reads " << member;
  }
  EXPECT_EQ(base::dumpJson(*object), text);
}

}  // namespace
