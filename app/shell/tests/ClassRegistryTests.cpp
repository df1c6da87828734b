// Routing, statistics and the model mapper create objects by class name, so every class the tree
// registers must be there to create in the linked program, whatever else refers to it. The classes
// are read from the sources, so a new screen or record is covered the day it is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "platform/base/model.h"
#include "platform/base/object.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"

namespace {

struct Declared {
  std::set<std::string> classes;  // QV_REGISTER_CLASS
  std::set<std::string> records;  // QV_DEFINE_MODEL
};

Declared declaredInSources() {
  namespace fs = std::filesystem;
  const std::regex registration(R"(^\s*QV_(REGISTER_CLASS|DEFINE_MODEL)\((\w+)\))");
  Declared declared;
  for (const char* folder : {"app", "platform"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / folder)) {
      const std::string path = entry.path().string();
      if (!entry.is_regular_file() || entry.path().extension() != ".cpp" ||
          path.find("/tests/") != std::string::npos)
        continue;
      std::ifstream file(entry.path());
      std::string line;
      std::smatch match;
      while (std::getline(file, line)) {
        if (!std::regex_search(line, match, registration)) continue;
        (match[1] == "DEFINE_MODEL" ? declared.records : declared.classes).insert(match[2]);
      }
    }
  }
  return declared;
}

// Every ancestor the registry knows must agree with what the object answers from its declaration.
void expectKindOfEveryRegisteredAncestor(const base::Object& object, const std::string& name) {
  for (std::string ancestor = name; !ancestor.empty();
       ancestor = base::ClassRegistry::superclassName(ancestor))
    EXPECT_TRUE(object.isKindOfClass(ancestor)) << ancestor;
  EXPECT_TRUE(object.isKindOfClass("NSObject"));
  EXPECT_FALSE(object.isKindOfClass(name + "Unrelated"));
}

TEST(ClassRegistryTest, EveryRegisteredClassAndRecordIsCreatableByNameAndKnowsItsAncestry) {
  const Declared declared = declaredInSources();
  ASSERT_FALSE(declared.classes.empty());
  ASSERT_FALSE(declared.records.empty());
  for (const auto& name : declared.classes) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(base::ClassRegistry::contains(name));
    auto object = base::ClassRegistry::create(name);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->className(), name);
    expectKindOfEveryRegisteredAncestor(*object, name);
    // Openers by name give a screen the navigator's frame and show it: it must lay out whole.
    if (auto view = std::dynamic_pointer_cast<ui::View>(object)) {
      view->setFrame(ui::Screen::main().bounds());
      view->layoutIfNeeded();
    }
  }
  for (const auto& name : declared.records) {
    SCOPED_TRACE(name);
    auto record = base::createModel(name);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->className(), name);
    expectKindOfEveryRegisteredAncestor(*record, name);
  }
}

}  // namespace
