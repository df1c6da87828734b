#include <gtest/gtest.h>

#include <vector>

#include "sim/simulator/SimulatorOptions.h"

namespace {

std::optional<sim::SimulatorOptions> parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "qv-sim");
  return sim::parseSimulatorOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(SimulatorOptions, ReadsEveryOption) {
  std::string error;
  auto options = parse({"--fresh", "--scale", "1", "--script", "tour.txt", "--output", "shots",
                        "--server", "http://10.0.0.2:8080", "--verbose"},
                       error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->fresh);
  EXPECT_EQ(options->scale, 1);
  EXPECT_EQ(options->script, "tour.txt");
  EXPECT_EQ(options->output, "shots");
  EXPECT_EQ(options->server, "http://10.0.0.2:8080");
  EXPECT_TRUE(options->verbose);

  options = parse({"--variant", "no-advert"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->variant, "no-advert");

  options = parse({}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->scale, 2);
  EXPECT_EQ(options->output, ".");
  EXPECT_TRUE(options->sandbox.empty() && !options->fresh) << "the persistent sandbox";
}

TEST(SimulatorOptions, RefusesWhatItCannotFollowWithTheReason) {
  const struct {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"--scale", "3"}, "--scale is 1 or 2"},
      {{"--scale"}, "--scale needs a value"},
      {{"--script", ""}, "--script needs a value"},
      {{"--fresh", "--sandbox", "/tmp/a"}, "--fresh and --sandbox exclude each other"},
      {{"--script", "a.txt", "--screenshot", "a.png"},
       "--script and --screenshot exclude each other (a script takes its own screenshots)"},
      {{"--server", "http://10.0.0.2:8080", "--variant", "no-advert"},
       "--variant picks routes of the sandbox server, which --server leaves out"},
      {{"--tour"}, "unknown option --tour"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    std::string error;
    EXPECT_FALSE(parse(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
