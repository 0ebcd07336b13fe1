/*
 * Turns a recipe into samples by rendering each layer into its own buffer of doubles and adding
 * that buffer to one mix at the layer's start. Inside a layer the order is source, envelope,
 * filter, saturation, gain; a sequence instead renders its voice once per note, back through the
 * same layer code, and sums the results. The mix is scaled, clamped and narrowed to float at the
 * very end, so layers may pass 1 on the way. Phases, noise and filter memory are locals of a
 * render, so none of them carries over to the next layer.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kl::engine::synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kNyquist = kRate / 2.0;

// Rounds to the nearest sample and takes a negative time as 0: 0.5 s gives 22050 frames, -1 s
// gives 0.
size_t Frames(double seconds) {
  return static_cast<size_t>(std::llround(std::max(0.0, seconds) * kRate));
}

// Smooths the step of a naive square or saw wave at the point where it jumps.
double PolyBlep(double phase, double step) {
  // Just after the jump, t runs from 0 to 1 within one sample's step and the correction rises from
  // -1 back to 0.
  if (phase < step) {
    double t = phase / step;
    return t + t - t * t - 1;
  }
  // Just before the wrap, t runs from -1 to 0 and the correction rises from 0 to 1; at phase 0.95
  // and step 0.1 it is 0.25.
  if (phase > 1 - step) {
    double t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

// One sample of a wave at `phase` (0..1) advancing `step` cycles a sample.
double Oscillate(Wave wave, double phase, double step) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Square: {
      double v = phase < 0.5 ? 1 : -1;
      // The square also falls at mid-cycle, so the second correction uses a phase shifted by half.
      // At phase 0.5, v is -1, the shifted phase wraps to 0 and the correction adds 1, which lands
      // on the midpoint 0.
      double half = phase + 0.5;
      return v + PolyBlep(phase, step) - PolyBlep(half - std::floor(half), step);
    }
    case Wave::Saw:
      return 2 * phase - 1 - PolyBlep(phase, step);
    case Wave::Triangle:
      // Runs from -1 at phase 0 to 1 at 0.5 and back; it has no jump, so it needs no correction.
      return 1 - 4 * std::fabs(phase - 0.5);
  }
  return 0;
}

class NoiseSource {
 public:
  // A xorshift generator can never leave state 0, so a zero seed is replaced.
  explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  double White() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1;
  }
  double Brown() {
    // A leaky running sum: the factor 0.995 keeps pulling it towards 0, so it cannot drift away
    // however long the layer is.
    brown_ = (brown_ + 0.04 * White()) * 0.995;
    return std::clamp(brown_ * 3.5, -1.0, 1.0);
  }

 private:
  uint32_t state_;
  double brown_ = 0;
};

// A two-pole filter in the form of the audio equalizer cookbook.
class Biquad {
 public:
  // `type` is a low-, high- or band-pass (a band-pass peaks at 0 dB).
  void Set(FilterType type, double cutoff, double q) {
    // Keeps w strictly between 0 and pi, where its sine is positive; with q held at 0.05 or more,
    // alpha stays finite and above 0.
    cutoff = std::clamp(cutoff, 10.0, kNyquist * 0.95);
    double w = kTwoPi * cutoff / kRate;
    double alpha = std::sin(w) / (2 * std::max(q, 0.05));
    double c = std::cos(w);
    double b0 = alpha, b1 = 0, b2 = -alpha;
    if (type == FilterType::Lowpass) {
      b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
    } else if (type == FilterType::Highpass) {
      b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
    }
    double a0 = 1 + alpha;
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
    a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
  }
  double Process(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x;
    y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  // The last two inputs and outputs. Set leaves them alone, so the cutoff can move in mid-signal
  // without restarting the filter.
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double EnvelopeAt(const Envelope& e, double t, double duration) {
  double level;
  // With an attack of 0 this is false from the first sample, so the division by zero is not
  // reached.
  if (t < e.attack) {
    level = t / e.attack;
  } else if (e.exponential) {
    double d = std::max(e.decay, 1e-4);
    // After `decay` seconds the distance to `sustain` has shrunk to e^-5, under 1%: with sustain
    // 0.2 the level is then about 0.205.
    level = e.sustain + (1 - e.sustain) * std::exp(-5 * (t - e.attack) / d);
  } else if (t < e.attack + e.decay) {
    level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
  } else {
    level = e.sustain;
  }
  double left = duration - t;
  // The release multiplies whatever level was reached, so a sound too short to finish its attack
  // still fades to 0. With release 0.02, the level is halved 0.01 s before the end.
  if (left < e.release) level *= std::max(0.0, left / e.release);
  return level;
}

double Glide(const Layer& l, double t) {
  if (l.kind == Kind::Tone || l.from == l.to || l.duration <= 0) return l.from;
  double u = std::clamp(t / l.duration, 0.0, 1.0);
  // Moves by equal ratios in equal times: from 200 to 800 Hz, the halfway pitch is 400, not 500.
  if (l.exponentialGlide) return l.from * std::pow(l.to / l.from, u);
  return l.from + (l.to - l.from) * u;
}

// The raw source of a pitched layer: its partials at the gliding, vibrating pitch.
void RenderPitched(const Layer& l, std::vector<double>& out) {
  std::vector<double> phases(l.partials.size(), 0.0);
  NoiseSource breath(l.seed);
  std::vector<Biquad> resonances(l.formants.size());
  for (size_t i = 0; i < l.formants.size(); ++i) {
    const Formant& f = l.formants[i];
    // A resonance's q is its centre over its width: 500 Hz with a 100 Hz bandwidth gives 5.
    resonances[i].Set(FilterType::Bandpass, f.frequency, f.frequency / f.bandwidth);
  }
  for (size_t n = 0; n < out.size(); ++n) {
    double t = static_cast<double>(n) / kRate;
    double f = Glide(l, t);
    if (l.vibratoDepth > 0) {
      f *= std::pow(2.0, l.vibratoDepth / 12 * std::sin(kTwoPi * l.vibratoRate * t));
    }
    double v = 0;
    for (size_t p = 0; p < l.partials.size(); ++p) {
      double step = f * l.partials[p].ratio / kRate;
      // At half a cycle a sample or more a partial would alias, so it is left out and its phase
      // waits until the pitch comes down.
      if (step >= 0.5) continue;
      v += l.partials[p].gain * Oscillate(l.wave, phases[p], step);
      // Phase is accumulated rather than computed from t, so a gliding or vibrating pitch bends
      // the wave without a jump.
      phases[p] += step;
      phases[p] -= std::floor(phases[p]);
    }
    if (l.kind == Kind::Formant) {
      double source = v * (1 - l.breath) + breath.White() * l.breath;
      v = 0;
      for (size_t i = 0; i < resonances.size(); ++i)
        v += l.formants[i].gain * resonances[i].Process(source);
    }
    out[n] = v;
  }
}

// Declared ahead because sequences and layers render through each other.
void RenderLayer(const Layer& l, std::vector<double>& out);

// An empty list counts as quiet too, which matches the renderer: no partials or no notes add
// nothing. A formant voice with silent partials can still sound through its breath.
bool SilentLayer(const Layer& l) {
  auto quiet = [](const auto& part) { return part.gain == 0; };
  switch (l.kind) {
    case Kind::Noise:
      return l.gain == 0;
    case Kind::Tone:
    case Kind::Sweep:
      return l.gain == 0 || std::ranges::all_of(l.partials, quiet);
    case Kind::Formant:
      return l.gain == 0 || std::ranges::all_of(l.formants, quiet) ||
             (std::ranges::all_of(l.partials, quiet) && l.breath == 0);
    case Kind::Sequence:
      return l.gain == 0 || std::ranges::all_of(l.notes, quiet) ||
             std::ranges::all_of(l.voice, SilentLayer);
  }
  return false;
}

void RenderSequence(const Layer& l, std::vector<double>& out) {
  const double beat = 60.0 / l.tempo;
  const Layer& voice = l.voice.front();
  for (int r = 0; r < l.repeat; ++r) {
    for (const Note& note : l.notes) {
      Layer played = voice;
      played.duration = note.beats * beat;
      if (note.frequency > 0) {
        // Both ends move by the same ratio, so a sweep keeps its interval: a voice from 440 to 880
        // played at 220 goes from 220 to 440.
        double ratio = note.frequency / voice.from;
        played.from *= ratio;
        played.to *= ratio;
      }
      std::vector<double> samples(Frames(played.duration));
      RenderLayer(played, samples);
      // Computed from the whole beat count, so rounding does not build up over repeats. At tempo
      // 120 with a 4-beat pattern, beat 1 of the second pass starts at 5 x 0.5 = 2.5 s, frame
      // 110250.
      size_t at = Frames((r * l.patternBeats + note.beat) * beat);
      if (out.size() < at + samples.size()) out.resize(at + samples.size(), 0.0);
      for (size_t i = 0; i < samples.size(); ++i)
        out[at + i] += samples[i] * note.gain;
    }
  }
}

// Renders one layer into `out` (sized to its duration; a sequence sizes it to its notes).
void RenderLayer(const Layer& l, std::vector<double>& out) {
  switch (l.kind) {
    case Kind::Noise: {
      NoiseSource noise(l.seed);
      for (double& v : out)
        v = l.brown ? noise.Brown() : noise.White();
      break;
    }
    case Kind::Sequence:
      RenderSequence(l, out);
      break;
    case Kind::Tone:
    case Kind::Sweep:
    case Kind::Formant:
      RenderPitched(l, out);
      break;
  }
  // A sequence's notes were already shaped by the voice's envelope. Its filter, drive and gain
  // below still apply to the summed notes.
  if (l.kind != Kind::Sequence) {
    for (size_t n = 0; n < out.size(); ++n)
      out[n] *= EnvelopeAt(l.envelope, static_cast<double>(n) / kRate, l.duration);
  }
  if (l.filter.type != FilterType::None) {
    Biquad filter;
    const double to = l.filter.to > 0 ? l.filter.to : l.filter.cutoff;
    for (size_t n = 0; n < out.size(); ++n) {
      // Coefficients are refreshed every 32 samples, about 0.7 ms, to spare the trigonometry on
      // each one. The cutoff glides by ratio: 1000 to 4000 passes 2000 halfway.
      if (n % 32 == 0) {
        double u = out.size() > 1 ? static_cast<double>(n) / static_cast<double>(out.size()) : 0;
        filter.Set(l.filter.type, l.filter.cutoff * std::pow(to / l.filter.cutoff, u), l.filter.q);
      }
      out[n] = filter.Process(out[n]);
    }
  }
  if (l.drive > 0) {
    // Dividing by tanh(drive) keeps an input of 1 at 1, so more drive bends the wave without
    // lowering full level.
    double norm = std::tanh(l.drive);
    for (double& v : out)
      v = std::tanh(v * l.drive) / norm;
  }
  for (double& v : out)
    v *= l.gain;
}

}  // namespace

size_t FrameCount(const Recipe& recipe) {
  return Frames(recipe.duration);
}

bool Silent(const Recipe& recipe) {
  return recipe.gain == 0 || std::ranges::all_of(recipe.layers, SilentLayer);
}

std::vector<float> Render(const Recipe& recipe) {
  std::vector<double> mix(FrameCount(recipe), 0.0);
  for (const Layer& layer : recipe.layers) {
    std::vector<double> samples(layer.kind == Kind::Sequence ? 0 : Frames(layer.duration), 0.0);
    RenderLayer(layer, samples);
    size_t at = Frames(layer.start);
    // The check for an empty mix also keeps the modulo below from dividing by zero.
    for (size_t i = 0; i < samples.size() && !mix.empty(); ++i) {
      size_t n = at + i;
      if (n >= mix.size()) {
        if (!recipe.loop) break;
        // In a loop of 100 frames, a layer starting at 90 puts its sample 15 at frame 5; a long
        // tail may wrap several times.
        n %= mix.size();
      }
      mix[n] += samples[i];
    }
  }
  double scale = recipe.gain;
  if (recipe.peak > 0) {
    double loudest = 0;
    for (double v : mix)
      loudest = std::max(loudest, std::fabs(v));
    // A mix of pure zeros has no peak to scale to and would divide by zero.
    if (loudest > 0) scale *= recipe.peak / loudest;
  }
  std::vector<float> out(mix.size());
  for (size_t n = 0; n < mix.size(); ++n)
    out[n] = static_cast<float>(std::clamp(mix[n] * scale, -1.0, 1.0));
  return out;
}

}  // namespace kl::engine::synth
