// Sound clips from files: recipes rendered to samples at load, 16-bit PCM WAV files, the game's
// own sounds, and malformed files refused with the file and the reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/scene/build_settings.h"
#include "platform/audio.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using kl::AudioClip;
using kl::Resources::Load;

// A world whose assets come from a fresh directory of the test's own.
class ClipFilesTest : public ::testing::Test {
 protected:
  // The order matters: the directory and its build.json must exist before the settings are pointed
  // at them, and the world is created last so that it starts on these assets. UseAssetsDir returns
  // an empty string on success and otherwise a text, which the assertion prints.
  void SetUp() override {
    // A random suffix keeps test processes running at the same time out of each other's
    // directories.
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("kl-audio-test-" + std::to_string(random()));
    fs::create_directories(dir_ / "sounds");
    Write("build.json", "{}");
    ASSERT_EQ(kl::engine::BuildSettings::UseAssetsDir(dir_.string()), "");
    world_ = std::make_unique<kl::test::TestWorld>();
  }
  // Undoes the setup in reverse. The assets directory is a static setting that outlives the
  // fixture, so without restoring it later tests in this process would look for sounds in a
  // deleted directory.
  void TearDown() override {
    world_.reset();
    kl::engine::BuildSettings::UseAssetsDir(KL_ASSETS_DIR);
    // The overload taking an error code does not throw on a file system error, so a leftover
    // directory cannot fail a test.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Binary mode keeps every byte as given, where text mode on Windows would expand newlines inside
  // WAV data. The temporary stream closes at the end of its statement, so the file is complete
  // before anything loads it. The returned full path is what error lines are expected to start
  // with.
  std::string Write(const std::string& file, const std::string& bytes) {
    std::ofstream(dir_ / file, std::ios::binary) << bytes;
    return (dir_ / file).string();
  }
  std::string Sound(const std::string& file, const std::string& bytes) {
    return Write("sounds/" + file, bytes);
  }
  // Forgets loaded clips, so the next load reads the file again.
  void Reload() { ASSERT_EQ(kl::engine::BuildSettings::UseAssetsDir(dir_.string()), ""); }

  fs::path dir_;
  // A pointer rather than a plain member, so that the world can be created after the assets
  // directory is set and destroyed before it is switched back.
  std::unique_ptr<kl::test::TestWorld> world_;
};

// Root mean square over the samples [from, to). The range must not be empty and must lie within
// the vector, as neither is checked. A sine of amplitude A gives A / sqrt(2), about 0.707 for full
// scale.
double Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i)
    sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// Upward zero crossings per second over [from, to) seconds of a mono clip.
double Pitch(const AudioClip& clip, double from, double to) {
  const auto& s = clip.Samples();
  auto a = static_cast<size_t>(from * clip.Frequency());
  auto b = static_cast<size_t>(to * clip.Frequency());
  // A tone crosses upward once per cycle: 440 Hz measured over 0.4 s gives about 176 crossings,
  // and 176 / 0.4 = 440. One crossing more or less at the edges moves the result by 2.5 Hz over
  // 0.4 s, but by 10 Hz over 0.1 s.
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i)
    crossings += s[i - 1] < 0 && s[i] >= 0;
  return crossings / (to - from);
}

// The bytes of a WAV file with a format chunk as given and `data` as its data chunk; the data
// chunk claims `claimed` bytes when that is not 0.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                const std::string& data, uint32_t claimed = 0) {
  std::string out;
  // WAV numbers are little-endian. Shifting writes the low byte first whatever the byte order of
  // the machine running the test.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out += static_cast<char>(v >> (8 * i));
  };
  auto u16 = [&](uint16_t v) {
    out += static_cast<char>(v);
    out += static_cast<char>(v >> 8);
  };
  out += "RIFF";
  // The RIFF size counts everything after itself: 4 bytes of "WAVE", 24 of format chunk and 8 of
  // data chunk header make 36, plus the samples. It stays true even when the data chunk claims
  // another size.
  u32(static_cast<uint32_t>(36 + data.size()));
  out += "WAVEfmt ";
  u32(16);
  u16(format);
  u16(channels);
  u32(rate);
  // Bytes per second, then bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
  u32(rate * channels * bits / 8);
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(bits);
  out += "data";
  u32(claimed ? claimed : static_cast<uint32_t>(data.size()));
  return out + data;
}

std::string Pcm16(std::initializer_list<int16_t> values) {
  std::string out;
  for (int16_t v : values) {
    // The cast to unsigned comes first so that negative samples split into their two's complement
    // bytes: -32768 becomes 0x8000, written as 00 80.
    out += static_cast<char>(static_cast<uint16_t>(v) & 0xff);
    out += static_cast<char>(static_cast<uint16_t>(v) >> 8);
  }
  return out;
}

TEST_F(ClipFilesTest, ARecipeRendersTheSameAudibleSamplesOfItsStatedLength) {
  const std::string recipe = R"({"duration": 0.25, "layers": [
      {"synth": "noise", "seed": 9, "duration": 0.1, "filter": {"type": "lowpass", "cutoff": 900}},
      {"synth": "tone", "frequency": 220, "start": 0.1, "gain": 0.5}]})";
  Sound("Thud.json", recipe);
  std::shared_ptr<AudioClip> first = Load<AudioClip>("Thud");
  ASSERT_NE(first, nullptr) << (world_->ErrorLines().empty() ? "" : world_->ErrorLines()[0]);
  EXPECT_EQ(first->Name(), "Thud");
  EXPECT_EQ(first->Channels(), 1);
  EXPECT_EQ(first->Frequency(), 44100);
  // 0.25 s * 44100 = 11025 frames.
  EXPECT_EQ(first->SampleFrames(), 11025);
  EXPECT_FLOAT_EQ(first->Length(), 0.25f);
  EXPECT_GT(Rms(first->Samples(), 0, 4410), 0.01) << "the noise layer sounds in the first 0.1 s";
  // Samples 5000 to 10000 start after the noise layer ends at 4410, so only the tone with its gain
  // of 0.5 is measured.
  EXPECT_NEAR(Rms(first->Samples(), 5000, 10000), 0.5 / std::sqrt(2.0), 0.01)
      << "the tone is a sine at half scale";

  Reload();
  std::shared_ptr<AudioClip> second = Load<AudioClip>("Thud");
  ASSERT_NE(second, nullptr);
  // The first clip is still held here, so its address cannot be reused and different pointers do
  // prove a second object.
  EXPECT_NE(second, first) << "read again, not taken from the cache";
  // Exact equality, with no tolerance: rendering must be repeatable to the last bit, the seeded
  // noise included.
  EXPECT_EQ(second->Samples(), first->Samples());
}

TEST_F(ClipFilesTest, TonesSweepsAndNotesSoundAtTheirPitch) {
  // The expected pitches follow from the layers. The linear sweep passes 440 to 560 Hz between 0.2
  // and 0.3 s, which averages 500. Note 57 is twelve semitones, one octave, below A4, so 220. At
  // tempo 60 a beat lasts 1 s, so the second note sounds from 0.25 to 0.5 s and the window from
  // 0.3 to 0.45 s hears that note alone.
  struct Case {
    const char* layer;
    double from, to;  // seconds measured
    double hz;
  } cases[] = {
      {R"({"synth": "tone", "frequency": 440})", 0.05, 0.45, 440},
      {R"({"synth": "tone", "wave": "square", "frequency": 300})", 0.05, 0.45, 300},
      {R"({"synth": "sweep", "from": 200, "to": 800, "glide": "linear"})", 0.2, 0.3, 500},
      {R"({"synth": "sequence", "voice": {"synth": "tone"}, "notes": [[0, 1, "A4"]]})", 0.05, 0.45,
       440},
      {R"({"synth": "sequence", "voice": {"synth": "tone"}, "notes": [[0, 1, "C5"]]})", 0.05, 0.45,
       523.25},
      {R"({"synth": "sequence", "voice": {"synth": "tone"}, "notes": [[0, 1, 57]]})", 0.05, 0.45,
       220},
      {R"({"synth": "sequence", "tempo": 60, "voice": {"synth": "tone"},
           "notes": [[0, 0.25, "A4"], [0.25, 0.25, "Eb5"]]})",
       0.3, 0.45, 622.25},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Each case gets its own name because loaded clips are cached; a reused name could return the
    // clip of an earlier case.
    std::string name = "Pitch" + std::to_string(i++);
    Sound(name + ".json", std::string(R"({"duration": 0.5, "layers": [)") + c.layer + "]}");
    std::shared_ptr<AudioClip> clip = Load<AudioClip>(name);
    ASSERT_NE(clip, nullptr) << c.layer << ": " << world_->ErrorLines().back();
    // The fixed 10 Hz covers one miscounted crossing in the shortest window, 0.1 s; the 2 percent
    // scales with the pitch.
    EXPECT_NEAR(Pitch(*clip, c.from, c.to), c.hz, c.hz * 0.02 + 10) << c.layer;
  }
}

// The tone runs from 0.9 to 1.2 s in a clip of 1 s. The plain recipe cuts off the last 0.2 s,
// while the looping one adds them at the start, in samples 0 to 8820.
TEST_F(ClipFilesTest, ALoopingRecipeBringsWhatRingsPastItsEndBackAtItsStart) {
  const char* layers = R"("layers": [{"synth": "tone", "frequency": 300, "start": 0.9,
                                      "duration": 0.3}]})";
  Sound("Once.json", std::string(R"({"duration": 1.0, )") + layers);
  Sound("Loop.json", std::string(R"({"duration": 1.0, "loop": true, )") + layers);
  std::shared_ptr<AudioClip> once = Load<AudioClip>("Once");
  std::shared_ptr<AudioClip> loop = Load<AudioClip>("Loop");
  ASSERT_TRUE(once && loop);
  EXPECT_EQ(Rms(once->Samples(), 0, 8000), 0.0);
  EXPECT_GT(Rms(loop->Samples(), 0, 8000), 0.5) << "the last 0.2 s of the tone wrap round";
  // This range lies between the wrapped tail, which ends at 8820, and the tone's start at 39690,
  // so it must be exactly silent.
  EXPECT_EQ(Rms(loop->Samples(), 9500, 39000), 0.0);
  EXPECT_EQ(loop->SampleFrames(), 44100);
}

TEST_F(ClipFilesTest, A16BitWavLoadsByNameWithItsChannelsAndRate) {
  Sound("Stereo.wav", Wav(1, 2, 22050, 16, Pcm16({16384, -32768, 0, 32767, -16384, 8192})));
  std::shared_ptr<AudioClip> clip = Load<AudioClip>("Stereo");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 22050);
  // Six interleaved values over two channels make three frames.
  EXPECT_EQ(clip->SampleFrames(), 3);
  EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 22050);
  // Samples are divided by 32768, so -32768 maps to exactly -1 while 32767 stays just below 1.
  EXPECT_EQ(clip->Samples(),
            (std::vector<float>{0.5f, -1.0f, 0.0f, 32767 / 32768.0f, -0.5f, 0.25f}));
}

TEST_F(ClipFilesTest, MalformedFilesAreRefusedNamingTheFileAndTheReason) {
  const std::string tone = R"({"synth": "tone", "frequency": 440})";
  // Each file is meant to fail for the listed reason. A misspelt key is reported as the missing
  // required key rather than as an unknown one, and the short WAV holds 4 bytes of samples but
  // claims 400.
  struct Case {
    std::string file, bytes, reason;
  } cases[] = {
      {"Unparsable.json", "{\"duration\": 0.2,\n}", "parse error at line 2, column 1"},
      {"NoDuration.json", "{\"layers\": [" + tone + "]}",
       "/duration: missing (a number from 0.001 to 30)"},
      {"NoLayers.json", R"({"duration": 0.2, "layers": []})",
       "/layers: expected a list of 1 to 64 layers, found []"},
      {"UnknownSynth.json", R"({"duration": 0.2, "layers": [{"synth": "organ"}]})",
       "/layers/0/synth: expected one of \"tone\", \"sweep\", \"noise\", \"formant\", "
       "\"sequence\", found \"organ\""},
      {"Misspelt.json", R"({"duration": 0.2, "layers": [{"synth": "tone", "frequncy": 440}]})",
       "/layers/0/frequency: missing (a number from 1 to 20000)"},
      {"UnknownKey.json", R"({"duration": 0.2, "layers": [{"synth": "noise", "frequency": 440}]})",
       "/layers/0/frequency: unknown key 'frequency'"},
      {"OutOfRange.json",
       R"({"duration": 0.2, "layers": [{"synth": "tone", "frequency": 440,
           "envelope": {"sustain": 2}}]})",
       "/layers/0/envelope/sustain: expected a number from 0 to 1, found 2"},
      {"BadNote.json",
       R"({"duration": 0.2, "layers": [{"synth": "sequence", "voice": {"synth": "tone"},
           "notes": [[0, 1, "H4"]]}]})",
       "/layers/0/notes/0: expected a note such as 60, \"C4\", \"F#3\" or null, found \"H4\""},
      {"Nested.json",
       R"({"duration": 0.2, "layers": [{"synth": "sequence", "notes": [[0, 1, 60]],
           "voice": {"synth": "sequence"}}]})",
       "/layers/0/voice/synth: a sequence's voice cannot be a sequence"},
      {"LateStart.json", R"({"duration": 0.2, "layers": [{"synth": "tone", "frequency": 440,
           "start": 0.5}]})",
       "/layers/0/start: starts at or after the end of the clip"},
      {"Silent.json", R"({"duration": 0.2, "layers": [{"synth": "tone", "frequency": 440,
           "gain": 0}]})",
       "renders only silence"},
      {"Text.wav", "just some text, long enough", "not a RIFF WAVE file"},
      {"Float.wav", Wav(3, 1, 44100, 32, std::string(8, '\0')),
       "sample format 3 is not supported (16-bit PCM only)"},
      {"Byte.wav", Wav(1, 1, 44100, 8, std::string(8, '\0')),
       "8-bit samples are not supported (16-bit PCM only)"},
      {"Surround.wav", Wav(1, 6, 44100, 16, std::string(24, '\0')),
       "6 channels are not supported (mono or stereo only)"},
      {"Short.wav", Wav(1, 1, 44100, 16, Pcm16({1, 2}), 400),
       "the data chunk is cut short (4 of 400 bytes)"},
  };
  for (const Case& c : cases) {
    std::string path = Sound(c.file, c.bytes);
    size_t before = world_->ErrorLines().size();
    // Sounds are loaded by name, so the extension is taken off first.
    EXPECT_EQ(Load<AudioClip>(fs::path(c.file).stem().string()), nullptr) << c.file;
    // Exactly one new line per bad file. It is an ASSERT because the checks below read the last
    // line and would otherwise judge the message of an earlier case.
    ASSERT_EQ(world_->ErrorLines().size(), before + 1) << c.file;
    const std::string line = world_->ErrorLines().back();
    // Searching backwards from position 0 can only match at the start, so this tests that the line
    // begins with the path.
    EXPECT_EQ(line.rfind(path + ": ", 0), 0u) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
  }
}

// Every sound the game asks for by name, with what a player would notice.
TEST(GameSounds, EveryShippedSoundLoadsAudibleWithinFullScale) {
  // A plain TEST without the fixture, so it reads whichever assets directory is current. It relies
  // on the fixture's TearDown having put the shipped one back.
  kl::test::TestWorld world;
  struct Case {
    const char* name;
    float minLength, maxLength;
  } cases[] = {
      {"Punch1", 0.05f, 0.5f},      {"Punch2", 0.05f, 0.5f},   {"Punch3", 0.05f, 0.5f},
      {"Kick1", 0.05f, 0.6f},       {"Kick2", 0.05f, 0.6f},    {"Hit1", 0.05f, 0.6f},
      {"Hit2", 0.05f, 0.6f},        {"Hit3", 0.05f, 0.6f},     {"DefendHit", 0.05f, 0.5f},
      {"Drop", 0.1f, 1.0f},         {"FootStep", 0.03f, 0.3f}, {"Coin", 0.1f, 1.0f},
      {"ButtonClick", 0.01f, 0.2f}, {"VoiceHit", 0.1f, 0.6f},  {"VoiceDeath", 0.3f, 2.0f},
      {"VoiceJump", 0.05f, 0.5f},   {"Whoosh", 0.1f, 0.8f},    {"GlassBreak", 0.2f, 1.5f},
      {"WoodBreak", 0.2f, 1.5f},    {"Pickup", 0.1f, 1.0f},    {"LevelComplete", 1.0f, 5.0f},
      {"GameOver", 1.0f, 5.0f},     {"bg1", 4.0f, 20.0f},      {"MenuMusic", 4.0f, 20.0f},
  };
  for (const Case& c : cases) {
    std::shared_ptr<AudioClip> clip = Load<AudioClip>(c.name);
    ASSERT_NE(clip, nullptr) << c.name << ": "
                             << (world.ErrorLines().empty() ? "" : world.ErrorLines().back());
    EXPECT_GE(clip->Length(), c.minLength) << c.name;
    EXPECT_LE(clip->Length(), c.maxLength) << c.name;
    // The largest absolute sample. A sound clamped to full scale would peak at exactly 1, so the
    // upper check is strict.
    float peak = 0;
    for (float v : clip->Samples())
      peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f) << c.name;
    EXPECT_LT(peak, 1.0f) << c.name << " is clipped";
  }
  // Catches sounds that load but still log an error on the way.
  EXPECT_TRUE(world.ErrorLines().empty());
}

}  // namespace
