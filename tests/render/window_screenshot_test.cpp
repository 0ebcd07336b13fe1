// The windowed game under a virtual X server with Mesa's software renderer: it opens its window,
// draws a street with the hero and enemies, and writes what it drew as a PNG.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(KL_TEST_TOOLS_DIR) / ".." / ".." / "app" / "knucklelane";
const fs::path kStreet = fs::path(__FILE__).parent_path() / "fixtures" / "street.json";

std::string Quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

// Runs `command` under a fresh virtual display, its standard output into `output`; returns its
// exit status. The display has no session bus, so D-Bus (which SDL opens with the window) would
// fork to start one while the game's other threads run; in the sanitizer build a child forked
// while another thread held the allocator's lock waits for it for ever. A bus address that cannot
// be reached makes D-Bus give up without forking.
int UnderXvfb(const std::string& command, const fs::path& output = "/dev/null") {
  std::string line =
      "xvfb-run -a -s '-screen 0 1280x720x24' env LIBGL_ALWAYS_SOFTWARE=1 "
      "DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null " +
      command + " >" + Quoted(output) + " 2>/dev/null";
  int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool XvfbStarts() {
  return UnderXvfb("true") == 0;
}

struct Picture {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
  const unsigned char* At(int x, int y) const { return pixels.get() + (y * width + x) * 3; }
};

Picture Decode(const fs::path& file) {
  Picture p;
  int channels = 0;
  p.pixels.reset(stbi_load(file.c_str(), &p.width, &p.height, &channels, 3));
  return p;
}

class WindowedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbStarts()) GTEST_SKIP() << "Xvfb cannot start here, so no window can be opened";
    dir_ = fs::temp_directory_path() /
           ("kl_render_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(WindowedGame, ScreenshotShowsTheStreetWithTheHeroInTheMiddle) {
  fs::path shot = dir_ / "street.png";
  ASSERT_EQ(UnderXvfb(Quoted(kGame) + " --window --scene " + Quoted(kStreet) + " --screenshot " +
                      Quoted(shot) + " --at 0.5 --data-dir " + Quoted(dir_)),
            0);
  Picture p = Decode(shot);
  ASSERT_TRUE(p.pixels) << "the screenshot is not a PNG: " << shot;
  EXPECT_EQ(p.width, 1280);
  EXPECT_EQ(p.height, 720);

  // Not blank: the sky, the street, buildings and figures give many different colours.
  std::set<int> colours;
  for (int y = 0; y < p.height; y += 4)
    for (int x = 0; x < p.width; x += 4) {
      const unsigned char* c = p.At(x, y);
      colours.insert((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4));
    }
  EXPECT_GT(colours.size(), 40u);

  // The hero's yellow shirt, lit, in the middle of the picture; nothing else there is yellow.
  auto yellow = [](const unsigned char* c) {
    return c[0] > 90 && c[1] > 0.6 * c[0] && c[2] < 0.3 * c[0];
  };
  int centre = 0, edges = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      bool middle =
          x > p.width * 0.4 && x < p.width * 0.6 && y > p.height * 0.3 && y < p.height * 0.75;
      (middle ? centre : edges) += yellow(p.At(x, y));
    }
  EXPECT_GT(centre, 1500);
  EXPECT_LT(edges, centre / 2);
}

// Drivers without base instances (OpenGL 3.3 without its extension) have the instances'
// attributes pointed anew for each draw: the picture is the same to the last pixel.
TEST_F(WindowedGame, ADriverWithoutBaseInstancesDrawsTheSamePicture) {
  auto shoot = [&](const std::string& driver, const fs::path& shot) {
    return UnderXvfb(driver + Quoted(kGame) + " --window --scene " + Quoted(kStreet) +
                     " --screenshot " + Quoted(shot) + " --at 0.5 --data-dir " + Quoted(dir_));
  };
  fs::path with = dir_ / "with.png", without = dir_ / "without.png";
  ASSERT_EQ(shoot("", with), 0);
  ASSERT_EQ(
      shoot("MESA_GL_VERSION_OVERRIDE=3.3 MESA_EXTENSION_OVERRIDE=-GL_ARB_base_instance ", without),
      0);
  Picture a = Decode(with), b = Decode(without);
  ASSERT_TRUE(a.pixels && b.pixels);
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      differing += !std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y));
  EXPECT_EQ(differing, 0);
}

TEST_F(WindowedGame, ScriptedWindowedRunTakesScreenshotsAndGoesOn) {
  fs::path script = dir_ / "shots.kls";
  fs::path first = dir_ / "first.png", second = dir_ / "second.png";
  std::ofstream(script) << "screenshot " << first.string()
                        << "\nfocus lost\nwait 0.2\nfocus gained\n"
                        << "screenshot " << second.string() << "\nexpect scene street\n";
  ASSERT_EQ(UnderXvfb(Quoted(kGame) + " --window --script " + Quoted(script) + " --scene " +
                      Quoted(kStreet) + " --data-dir " + Quoted(dir_)),
            0);
  for (const fs::path& shot : {first, second}) {
    Picture p = Decode(shot);
    ASSERT_TRUE(p.pixels) << shot;
    EXPECT_EQ(p.width, 1280);
  }
}

// A full-screen ad of the ad network's stand-in covers the whole window, opaque: the level under
// it does not show through anywhere but in the ad's own words; once closed, the level is back.
TEST_F(WindowedGame, AFullScreenAdCoversTheWholeWindowUntilItCloses) {
  fs::path script = dir_ / "ad.kls";
  fs::path during = dir_ / "during.png", after = dir_ / "after.png";
  std::ofstream(script) << "set @AdsManager.RemoteInterstitialString Yes\n"
                        << "call @AdsManager InitializeAds\nwait 1\n"
                        << "call @AdsManager ShowInterstitial\nwait 0.2\n"
                        << "screenshot " << during.string() << "\nads close\nwait 0.2\n"
                        << "screenshot " << after.string() << "\n";
  ASSERT_EQ(UnderXvfb(Quoted(kGame) + " --window --script " + Quoted(script) +
                      " --scene Game --mode 1 --level 0 --data-dir " + Quoted(dir_)),
            0);
  // The share of the picture in the overlay's paper colour.
  auto paper = [](const Picture& p) {
    int same = 0, all = 0;
    for (int y = 0; y < p.height; y += 4)
      for (int x = 0; x < p.width; x += 4, ++all) {
        const unsigned char* c = p.At(x, y);
        same += std::abs(c[0] - 247) < 4 && std::abs(c[1] - 245) < 4 && std::abs(c[2] - 235) < 4;
      }
    return static_cast<double>(same) / all;
  };
  Picture p = Decode(during);
  ASSERT_TRUE(p.pixels) << during;
  EXPECT_GT(paper(p), 0.9);
  Picture q = Decode(after);
  ASSERT_TRUE(q.pixels) << after;
  EXPECT_LT(paper(q), 0.1);
}

// --stats of a windowed run tells the game thread's drawing and, within it, its own share before
// waiting for the render thread, the render thread's own time and, within it, its processor time
// and the swap's share, and the processor time of the other threads; each figure is documented.
TEST_F(WindowedGame, StatsTellTheDrawingTimeAndTheGamesOwnShareOfIt) {
  fs::path out = dir_ / "stats.txt";
  ASSERT_EQ(
      UnderXvfb(Quoted(kGame) + " --window --scene " + Quoted(kStreet) + " --screenshot " +
                    Quoted(dir_ / "shot.png") + " --at 0.5 --stats --data-dir " + Quoted(dir_),
                out),
      0);
  std::ifstream in(out);
  std::map<std::string, double> figures;
  for (std::string name; in >> name;) {
    double value = 0;
    if (name.back() == ':' && in >> value) figures[name] = value;
    in.clear();
  }
  ASSERT_TRUE(figures.contains("render_ms_mean:"));
  ASSERT_TRUE(figures.contains("render_cpu_ms_mean:"));
  EXPECT_GT(figures["render_cpu_ms_mean:"], 0);
  EXPECT_LE(figures["render_cpu_ms_mean:"], figures["render_ms_mean:"]);
  ASSERT_TRUE(figures.contains("render_thread_ms_mean:"));
  EXPECT_GT(figures["render_thread_ms_mean:"], 0);
  ASSERT_TRUE(figures.contains("render_thread_cpu_ms_mean:"));
  EXPECT_GT(figures["render_thread_cpu_ms_mean:"], 0);
  // A thread's processor time cannot pass its wall time (beyond the figures' rounding to 6
  // digits and the two clocks ticking apart by a few parts in ten thousand).
  EXPECT_LE(figures["render_thread_cpu_ms_mean:"], figures["render_thread_ms_mean:"] * 1.01);
  ASSERT_TRUE(figures.contains("render_swap_cpu_ms_mean:"));
  EXPECT_GT(figures["render_swap_cpu_ms_mean:"], 0);
  EXPECT_LT(figures["render_swap_cpu_ms_mean:"], figures["render_thread_cpu_ms_mean:"]);
  ASSERT_TRUE(figures.contains("other_threads_cpu_ms_mean:"));
  EXPECT_GT(figures["other_threads_cpu_ms_mean:"], 0);
  const std::string documented = kl::test::ReadWhole(
      (fs::path(__FILE__).parent_path() / ".." / ".." / "docs" / "scripting.md").string());
  for (const auto& [name, value] : figures)
    EXPECT_NE(documented.find(name), std::string::npos) << name << " is not in docs/scripting.md";
}

// A script's keys in the window play the fight through the bindings, as the keyboard's do: the
// defend key held guards, a tap of the punch key punches.
TEST_F(WindowedGame, ScriptedKeysPlayTheBoundControls) {
  fs::path script = dir_ / "keys.kls";
  std::ofstream(script) << "wait 0.5\nkey down C\nwait 0.2\n"
                        << "expect @UnitState.currentState == DEFEND\nkey up C\nwait 0.2\n"
                        << "expect @UnitState.currentState == IDLE\nkey tap Z\nwait frames 3\n"
                        << "expect @UnitState.currentState == PUNCH\n";
  EXPECT_EQ(UnderXvfb(Quoted(kGame) + " --window --script " + Quoted(script) +
                      " --scene Game --mode 1 --level 0 --data-dir " + Quoted(dir_)),
            0);
}

}  // namespace

namespace {

// Without a window there is nothing to take a picture of: the run says so and fails.
TEST(HeadlessScreenshot, IsRefusedAsAFailure) {
  fs::path dir =
      fs::temp_directory_path() /
      ("kl_render_headless_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  fs::path script = dir / "shot.kls";
  std::ofstream(script) << "screenshot " << (dir / "never.png").string() << "\n";
  const std::string cases[] = {
      "--headless --screenshot " + Quoted(dir / "never.png") + " --at 1",
      "--script " + Quoted(script),
  };
  for (const std::string& args : cases) {
    std::string line = Quoted(kGame) + " --scene " + Quoted(kStreet) + " --data-dir " +
                       Quoted(dir) + " " + args + " >/dev/null 2>&1";
    int status = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << args;
    EXPECT_FALSE(fs::exists(dir / "never.png")) << args;
  }
  fs::remove_all(dir);
}

}  // namespace
