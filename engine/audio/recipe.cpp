/*
 * Turns a recipe's JSON into the synthesizer's structures, checking each value on the way.
 * ReadRecipe reads the top level and hands each layer to ReadLayer, which reads the common keys,
 * then those of its kind; a sequence calls ReadLayer once more for its voice. Each JSON object is
 * wrapped in a Fields, and all of them share one JsonReader. A fault recorded there makes later
 * lookups come back empty, so helpers can return nothing and leave the verdict to a later ok() or
 * Done(). Done() must come last, since it refuses the keys not asked for by then.
 */
#include "engine/audio/recipe.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <set>
#include <sstream>

#include "engine/scene/json_reader.h"

namespace kl::engine {
namespace {

using nlohmann::json;
using synth::Kind;
using synth::Layer;

constexpr double kMaxSeconds = 30;
constexpr double kMaxHz = 20000;
constexpr size_t kMaxLayers = 64;
constexpr size_t kMaxNotes = 8192;  // notes times repeats in one sequence

// Cut to 40 bytes, so that a long list given in the wrong place does not flood the error message.
std::string Shown(const json& j) {
  std::string text = JsonText(j);
  return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

std::string Num(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string Range(double lo, double hi) {
  return Num(lo) + " to " + Num(hi);
}

// One JSON object being read. It remembers which keys were asked for, so the rest can be
// refused; the first fault anywhere in the recipe is kept by the shared `reader`.
class Fields {
 public:
  Fields(const json& j, std::string place, JsonReader& reader)
      : j_(j), place_(std::move(place)), reader_(reader) {
    // The constructor cannot return a failure, so it records one; Get then returns nullptr for
    // every key and the reading code needs no check of its own.
    if (!j.is_object()) Fail(place_, "expected an object, found " + Shown(j));
  }

  bool ok() const { return reader_.Ok(); }
  JsonReader& reader() { return reader_; }
  std::string Place(const std::string& key) const { return place_ + "/" + key; }

  bool Fail(const std::string& place, const std::string& reason) {
    return reader_.Fail(place, reason);
  }

  // The member `key`, or nullptr when it is absent (or after a fault).
  const json* Get(const std::string& key) {
    // Remembered before any check, so that an optional key that is absent still appears in Done's
    // list of known keys.
    known_.insert(key);
    if (!ok() || !j_.is_object()) return nullptr;
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }

  // Both bounds are allowed. `out` is left alone when the key is absent or faulty, so whatever the
  // caller put there beforehand is the default.
  void Number(const std::string& key, double lo, double hi, double& out, bool required = false) {
    const json* v = Get(key);
    if (!v) {
      // Get also returns nullptr after an earlier fault, so this can run for a key that is
      // present; the reader keeps the first fault, so the message is not replaced.
      if (required) Fail(Place(key), "missing (a number from " + Range(lo, hi) + ")");
      return;
    }
    if (!v->is_number() || v->get<double>() < lo || v->get<double>() > hi) {
      Fail(Place(key), "expected a number from " + Range(lo, hi) + ", found " + Shown(*v));
      return;
    }
    out = v->get<double>();
  }

  void Bool(const std::string& key, bool& out) {
    const json* v = Get(key);
    if (!v) return;
    if (!v->is_boolean()) {
      Fail(Place(key), "expected true or false, found " + Shown(*v));
      return;
    }
    out = v->get<bool>();
  }

  // A text out of `choices`: its position in them, or nullopt when absent or faulty.
  std::optional<int> Choice(const std::string& key, std::initializer_list<const char*> choices) {
    const json* v = Get(key);
    if (!v) return std::nullopt;
    std::string list;
    int i = 0;
    for (const char* c : choices) {
      if (v->is_string() && v->get<std::string>() == c) return i;
      // `i++` does two jobs: it leaves out the comma before the first choice and moves the
      // position on for the next comparison.
      list += (i++ ? ", " : "") + std::string("\"") + c + "\"";
    }
    Fail(Place(key), "expected one of " + list + ", found " + Shown(*v));
    return std::nullopt;
  }

  // A list of rows of `width` numbers ([[ratio, gain], ...]); false after a fault.
  bool Rows(const std::string& key, size_t width, size_t maxRows,
            std::vector<std::vector<double>>& rows, bool required = false) {
    const json* v = Get(key);
    // An absent optional list succeeds with `rows` still empty, so callers must allow for that.
    // ok() is returned rather than true because an earlier fault also makes Get return nullptr.
    if (!v) return !required ? ok() : Fail(Place(key), "missing");
    if (!v->is_array() || v->empty() || v->size() > maxRows) {
      return Fail(Place(key), "expected a list of 1 to " + std::to_string(maxRows) +
                                  " entries, found " + Shown(*v));
    }
    for (size_t i = 0; i < v->size(); ++i) {
      const json& row = (*v)[i];
      bool good = row.is_array() && row.size() == width;
      // `good` is tested first, so a row is indexed only once it is known to be an array of the
      // right width.
      for (size_t c = 0; good && c < width; ++c)
        good = row[c].is_number();
      if (!good) {
        return Fail(Place(key) + "/" + std::to_string(i),
                    "expected " + std::to_string(width) + " numbers, found " + Shown(row));
      }
      std::vector<double> values;
      for (const json& c : row)
        values.push_back(c.get<double>());
      rows.push_back(std::move(values));
    }
    return true;
  }

  // Refuses keys that were never asked for.
  bool Done() {
    // Besides keeping the first fault, this guards the loop: a value that is not an object was
    // already recorded as a fault, and it.key() works only on objects.
    if (!ok()) return false;
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      if (known_.count(it.key())) continue;
      std::string list;
      for (const std::string& k : known_)
        list += (list.empty() ? "" : ", ") + k;
      return Fail(Place(it.key()), UnknownKey(it.key()) + " (known here: " + list + ")");
    }
    return true;
  }

 private:
  // Held by reference, so the parsed JSON must outlive this object.
  const json& j_;
  std::string place_;
  JsonReader& reader_;
  std::set<std::string> known_;
};

// The range check for numbers inside rows and notes, which have no key of their own and so cannot
// go through Fields::Number.
bool Within(Fields& f, const std::string& place, double v, double lo, double hi,
            const std::string& what) {
  if (v >= lo && v <= hi) return true;
  return f.Fail(place, what + " must be from " + Range(lo, hi) + ", found " + Num(v));
}

void ReadEnvelope(Fields& layer, synth::Envelope& e) {
  const json* v = layer.Get("envelope");
  if (!v) return;
  // The nested object has its own set of known keys but the same reader. That is why the result of
  // Done() below can be dropped: the layer's own Done() sees the fault.
  Fields f(*v, layer.Place("envelope"), layer.reader());
  f.Number("attack", 0, kMaxSeconds, e.attack);
  f.Number("decay", 0, kMaxSeconds, e.decay);
  f.Number("sustain", 0, 1, e.sustain);
  f.Number("release", 0, kMaxSeconds, e.release);
  if (auto curve = f.Choice("curve", {"linear", "exponential"})) e.exponential = *curve == 1;
  f.Done();
}

void ReadFilter(Fields& layer, synth::Filter& filter) {
  const json* v = layer.Get("filter");
  if (!v) return;
  Fields f(*v, layer.Place("filter"), layer.reader());
  auto type = f.Choice("type", {"lowpass", "highpass", "bandpass"});
  // Choice gives nullopt for an absent key and for a wrong one; ok() tells them apart, as only the
  // wrong one has recorded a fault.
  if (!type && f.ok()) f.Fail(f.Place("type"), "missing (lowpass, highpass or bandpass)");
  // Position 0, lowpass, becomes enum value 1, so the texts above must stay in the order of
  // FilterType.
  if (type) filter.type = static_cast<synth::FilterType>(*type + 1);
  f.Number("cutoff", 10, kMaxHz, filter.cutoff, true);
  f.Number("to", 10, kMaxHz, filter.to);
  f.Number("q", 0.1, 30, filter.q);
  f.Done();
}

void ReadVibrato(Fields& layer, Layer& l) {
  const json* v = layer.Get("vibrato");
  if (!v) return;
  Fields f(*v, layer.Place("vibrato"), layer.reader());
  f.Number("rate", 0, 50, l.vibratoRate, true);
  f.Number("depth", 0, 12, l.vibratoDepth, true);
  f.Done();
}

void ReadWave(Fields& f, Layer& l) {
  if (auto wave = f.Choice("wave", {"sine", "square", "saw", "triangle"})) {
    // The position is cast straight to the enum, so the order of the texts must match synth::Wave.
    l.wave = static_cast<synth::Wave>(*wave);
  }
}

void ReadGlide(Fields& f, Layer& l) {
  f.Number("from", 1, kMaxHz, l.from, true);
  // Set before "to" is read, so that a layer without "to" stays at its starting pitch.
  l.to = l.from;
  f.Number("to", 1, kMaxHz, l.to);
  if (auto glide = f.Choice("glide", {"exponential", "linear"})) l.exponentialGlide = *glide == 0;
}

void ReadPartials(Fields& f, Layer& l) {
  std::vector<std::vector<double>> rows;
  // Without the key `rows` is empty and the layer keeps the partials it came with.
  if (!f.Rows("partials", 2, 32, rows) || rows.empty()) return;
  // A given list replaces the layer's partials instead of adding to them.
  l.partials.clear();
  for (size_t i = 0; i < rows.size(); ++i) {
    std::string place = f.Place("partials") + "/" + std::to_string(i);
    if (!Within(f, place, rows[i][0], 0.01, 64, "a ratio") ||
        !Within(f, place, rows[i][1], -10, 10, "a gain")) {
      return;
    }
    l.partials.push_back({rows[i][0], rows[i][1]});
  }
}

void ReadFormants(Fields& f, Layer& l) {
  std::vector<std::vector<double>> rows;
  if (!f.Rows("formants", 3, 8, rows, true)) return;
  for (size_t i = 0; i < rows.size(); ++i) {
    std::string place = f.Place("formants") + "/" + std::to_string(i);
    if (!Within(f, place, rows[i][0], 50, 10000, "a formant's frequency") ||
        !Within(f, place, rows[i][1], 10, 5000, "a bandwidth") ||
        !Within(f, place, rows[i][2], 0, 10, "a gain")) {
      return;
    }
    l.formants.push_back({rows[i][0], rows[i][1], rows[i][2]});
  }
}

void ReadSeed(Fields& f, Layer& l) {
  // A double holds every 32-bit integer exactly, so going through Number loses nothing, and its
  // range keeps the cast valid. A fraction is cut off: 7.9 becomes 7.
  double seed = l.seed;
  f.Number("seed", 0, 4294967295.0, seed);
  l.seed = static_cast<uint32_t>(seed);
}

// A note as a MIDI number, a name ("C4", "F#3", "Bb2") or null; its frequency in Hz, 0 for
// null, or nullopt when it is neither.
std::optional<double> NoteFrequency(const json& j) {
  if (j.is_null()) return 0.0;
  double midi;
  if (j.is_number()) {
    midi = j.get<double>();
  } else if (j.is_string()) {
    // Indexed by letter starting at A, but counted in semitones above C, because octave numbers
    // change at C.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const std::string s = j.get<std::string>();
    if (s.empty() || s[0] < 'A' || s[0] > 'G') return std::nullopt;
    size_t at = 1;
    int step = kSteps[s[0] - 'A'];
    if (at < s.size() && (s[at] == '#' || s[at] == 'b')) step += s[at++] == '#' ? 1 : -1;
    if (at >= s.size()) return std::nullopt;
    size_t used = 0;
    int octave;
    // std::stoi throws when no number follows. It accepts a sign, so "C-1" is valid and gives MIDI
    // note 0.
    try {
      octave = std::stoi(s.substr(at), &used);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    // Refuses trailing text, as in "C4x", which std::stoi would ignore.
    if (at + used != s.size()) return std::nullopt;
    // "Bb2" has step 11 - 1 = 10, so it is (2 + 1) * 12 + 10 = 46.
    midi = (octave + 1) * 12 + step;
  } else {
    return std::nullopt;
  }
  if (midi < 0 || midi > 127) return std::nullopt;
  // Note 69 is 440 Hz and 12 notes double it, so 57 gives 220 Hz. `midi` is a double, so the
  // division keeps fractions and 60.5 lies between two keys.
  return 440.0 * std::pow(2.0, (midi - 69) / 12);
}

// Declared ahead because ReadSequence and ReadLayer call each other.
bool ReadLayer(const json& j, const std::string& place, double recipeDuration, bool inSequence,
               Layer& l, JsonReader& reader);

void ReadSequence(Fields& f, Layer& l) {
  f.Number("tempo", 20, 1000, l.tempo);
  double repeat = 1;
  f.Number("repeat", 1, 256, repeat);
  // Cuts off a fraction, so 2.5 plays the pattern twice; the lower bound of 1 keeps it from
  // reaching zero.
  l.repeat = static_cast<int>(repeat);
  if (const json* voice = f.Get("voice")) {
    l.voice.resize(1);
    // Passing true for `inSequence` stops a voice from being a sequence, which limits the
    // recursion to one level. The duration passed is not used in that case.
    ReadLayer(*voice, f.Place("voice"), kMaxSeconds, true, l.voice[0], f.reader());
  } else if (f.ok()) {
    f.Fail(f.Place("voice"), "missing (the layer each note plays)");
  }
  const json* notes = f.Get("notes");
  if (!f.ok()) return;
  if (!notes || !notes->is_array() || notes->empty()) {
    f.Fail(f.Place("notes"), "expected a list of [beat, beats, note(, gain)], found " +
                                 (notes ? Shown(*notes) : std::string("nothing")));
    return;
  }
  double end = 0;
  for (size_t i = 0; i < notes->size(); ++i) {
    const json& n = (*notes)[i];
    std::string at = f.Place("notes") + "/" + std::to_string(i);
    // The size is tested before the elements are indexed. The type of n[2] is left to
    // NoteFrequency, since it may be a number, a text or null.
    bool shaped = n.is_array() && (n.size() == 3 || n.size() == 4) && n[0].is_number() &&
                  n[1].is_number() && (n.size() == 3 || n[3].is_number());
    if (!shaped) {
      f.Fail(at, "expected [beat, beats, note(, gain)], found " + Shown(n));
      return;
    }
    synth::Note note;
    note.beat = n[0].get<double>();
    note.beats = n[1].get<double>();
    if (n.size() == 4) note.gain = n[3].get<double>();
    std::optional<double> frequency = NoteFrequency(n[2]);
    if (!frequency) {
      f.Fail(at, "expected a note such as 60, \"C4\", \"F#3\" or null, found " + Shown(n[2]));
      return;
    }
    note.frequency = *frequency;
    if (!Within(f, at, note.beat, 0, 4096, "a beat") ||
        !Within(f, at, note.beats, 0.01, 256, "a length in beats") ||
        !Within(f, at, note.gain, 0, 10, "a gain")) {
      return;
    }
    // The maximum, not the last note's end, because notes may be listed in any order and may
    // overlap.
    end = std::max(end, note.beat + note.beats);
    l.notes.push_back(note);
  }
  // By default the pattern lasts up to the next whole beat: a last note at beat 3 lasting 0.5 ends
  // at 3.5, which gives 4. "every" replaces this if present.
  l.patternBeats = std::ceil(end);
  f.Number("every", 0.25, 4096, l.patternBeats);
  // Checked on the product, as each factor may be within its own limit: 100 notes repeated 82
  // times make 8200 and are refused.
  if (l.notes.size() * static_cast<size_t>(l.repeat) > kMaxNotes) {
    f.Fail(f.Place("repeat"), "more than " + std::to_string(kMaxNotes) + " notes in all");
  }
}

bool ReadLayer(const json& j, const std::string& place, double recipeDuration, bool inSequence,
               Layer& l, JsonReader& reader) {
  Fields f(j, place, reader);
  auto kind = f.Choice("synth", {"tone", "sweep", "noise", "formant", "sequence"});
  if (!f.ok()) return false;
  if (!kind) return f.Fail(f.Place("synth"), "missing (tone, sweep, noise, formant or sequence)");
  l.kind = static_cast<Kind>(*kind);
  if (l.kind == Kind::Sequence && inSequence) {
    return f.Fail(f.Place("synth"), "a sequence's voice cannot be a sequence");
  }
  f.Number("gain", 0, 10, l.gain);
  f.Number("drive", 0, 50, l.drive);
  ReadFilter(f, l.filter);
  // Not asked for inside a sequence, so Done() refuses "start" there as an unknown key; the same
  // goes for "duration" below.
  if (!inSequence) f.Number("start", 0, kMaxSeconds, l.start);
  if (!inSequence && l.kind != Kind::Sequence) {
    // The default is the rest of the clip: in a recipe of 2 s, a layer starting at 0.5 lasts 1.5
    // s.
    l.duration = recipeDuration - l.start;
    f.Number("duration", 0.001, kMaxSeconds, l.duration);
    // A given duration is at least 0.001, so only the default can fail here, when the start is not
    // before the clip's end.
    if (f.ok() && l.duration <= 0) {
      return f.Fail(f.Place("start"), "starts at or after the end of the clip");
    }
  }
  if (l.kind != Kind::Sequence) ReadEnvelope(f, l.envelope);
  switch (l.kind) {
    case Kind::Tone:
      ReadWave(f, l);
      // Required only outside a sequence, where no note can supply the pitch.
      f.Number("frequency", 1, kMaxHz, l.from, !inSequence);
      // A tone is stored as a glide that ends where it starts.
      l.to = l.from;
      ReadPartials(f, l);
      ReadVibrato(f, l);
      break;
    case Kind::Sweep:
      ReadWave(f, l);
      ReadGlide(f, l);
      ReadPartials(f, l);
      ReadVibrato(f, l);
      break;
    case Kind::Noise:
      if (auto color = f.Choice("color", {"white", "brown"})) l.brown = *color == 1;
      ReadSeed(f, l);
      break;
    case Kind::Formant:
      // Set before ReadWave, which leaves it alone when "wave" is absent.
      l.wave = synth::Wave::Saw;
      ReadWave(f, l);
      ReadGlide(f, l);
      ReadFormants(f, l);
      f.Number("breath", 0, 1, l.breath);
      ReadSeed(f, l);
      ReadVibrato(f, l);
      break;
    case Kind::Sequence:
      ReadSequence(f, l);
      break;
  }
  return f.Done();
}

}  // namespace

bool ReadRecipe(const json& j, synth::Recipe& recipe, JsonReader& reader) {
  // The root's place is empty, so its keys are reported as "/gain" and those of a layer as
  // "/layers/0/gain".
  Fields f(j, "", reader);
  // Must be read before the layers, whose default durations are worked out from it.
  f.Number("duration", 0.001, kMaxSeconds, recipe.duration, true);
  f.Number("gain", 0, 10, recipe.gain);
  f.Number("peak", 0.01, 1, recipe.peak);
  f.Bool("loop", recipe.loop);
  const json* layers = f.Get("layers");
  if (!f.ok()) return false;
  if (!layers || !layers->is_array() || layers->empty() || layers->size() > kMaxLayers) {
    return f.Fail("/layers", "expected a list of 1 to " + std::to_string(kMaxLayers) +
                                 " layers, found " + (layers ? Shown(*layers) : "nothing"));
  }
  // The layers are filled in place, so after a failure `recipe` is left partly read and should not
  // be used.
  recipe.layers.resize(layers->size());
  for (size_t i = 0; i < layers->size(); ++i) {
    if (!ReadLayer((*layers)[i], "/layers/" + std::to_string(i), recipe.duration, false,
                   recipe.layers[i], reader)) {
      return false;
    }
  }
  return f.Done();
}

}  // namespace kl::engine
