#pragma once
// The sound synthesizer behind the clip recipes (assets/sounds/NAME.json): a recipe is a set of
// layers (tones, sweeps, noise, formant voices and note sequences), each shaped by an envelope,
// a filter and saturation, mixed into one mono clip at 44.1 kHz. Rendering is deterministic:
// the same recipe gives the same samples on every run.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kl::engine::synth {

constexpr int kRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle };
enum class Kind { Tone, Sweep, Noise, Formant, Sequence };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// Level over a layer's duration: up to 1 over `attack` seconds, down to `sustain` over `decay`,
// held, and to 0 over the last `release` seconds. Exponential decay falls quickly then tails.
struct Envelope {
  double attack = 0.002;
  double decay = 0;
  double sustain = 1;
  double release = 0.005;
  bool exponential = false;
};

// A resonant two-pole filter; its cutoff glides to `to` over the layer when `to` is set (> 0).
struct Filter {
  FilterType type = FilterType::None;
  double cutoff = 1000;
  double to = 0;
  double q = 0.7071;
};

struct Partial {
  double ratio = 1;  // of the fundamental
  double gain = 1;
};

struct Formant {
  double frequency = 500;  // Hz
  double bandwidth = 100;  // Hz
  double gain = 1;
};

struct Note {
  double beat = 0;       // start, in beats from the sequence's start
  double beats = 1;      // length in beats
  double frequency = 0;  // Hz; 0 leaves the voice's own pitch
  double gain = 1;
};

struct Layer {
  Kind kind = Kind::Tone;
  double start = 0;     // seconds into the clip
  double duration = 0;  // seconds; a sequence's comes from its notes
  double gain = 1;
  Envelope envelope;
  Filter filter;
  double drive = 0;  // tanh saturation; 0 none

  // Tone, sweep, formant: the pitch glides from `from` to `to` (a tone holds `from`).
  Wave wave = Wave::Sine;
  double from = 440;
  double to = 440;
  bool exponentialGlide = true;
  std::vector<Partial> partials{Partial{}};
  double vibratoRate = 0;   // Hz
  double vibratoDepth = 0;  // semitones

  // Noise (and the breath of a formant voice).
  uint32_t seed = 1;
  bool brown = false;  // deep rumble instead of white hiss

  // Formant: a buzzing source through parallel band-pass resonances.
  std::vector<Formant> formants;
  double breath = 0;  // 0..1 noise mixed into the source

  // Sequence: `voice` played once per note, the pattern repeated `repeat` times every
  // `patternBeats` beats at `tempo` beats a minute.
  double tempo = 120;
  std::vector<Note> notes;
  int repeat = 1;
  double patternBeats = 0;
  std::vector<Layer> voice;  // exactly one, not itself a sequence
};

struct Recipe {
  double duration = 0;  // seconds: the clip's length
  double gain = 1;
  double peak = 0;    // > 0: scaled so the loudest sample reaches this
  bool loop = false;  // what rings on past the end comes back in at the start
  std::vector<Layer> layers;
};

// The recipe's samples: FrameCount(recipe) mono values in -1..1.
std::vector<float> Render(const Recipe& recipe);
// How many samples Render makes of `recipe`: its duration x kRate.
size_t FrameCount(const Recipe& recipe);
// True when the recipe can only render silence whatever its filters do: a gain of 0 on the
// whole, or on every layer, partial, formant or note that would sound.
bool Silent(const Recipe& recipe);

}  // namespace kl::engine::synth
