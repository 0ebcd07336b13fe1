#pragma once
// Reading a clip recipe (assets/sounds/NAME.json) into the synthesizer's form.
//
//   {"duration": 0.3, "gain": 1, "peak": 0.9, "loop": false, "layers": [LAYER, ...]}
//
// LAYER: {"synth": KIND, "start": s, "duration": s, "gain": g, "drive": d,
//         "envelope": {"attack": s, "decay": s, "sustain": 0..1, "release": s,
//                      "curve": "linear"|"exponential"},
//         "filter": {"type": "lowpass"|"highpass"|"bandpass", "cutoff": Hz, "to": Hz, "q": q},
//         ...what the kind takes}
//   "tone":    "wave": "sine"|"square"|"saw"|"triangle", "frequency": Hz,
//              "partials": [[ratio, gain], ...], "vibrato": {"rate": Hz, "depth": semitones}
//   "sweep":   the same with "from": Hz, "to": Hz, "glide": "exponential"|"linear"
//   "noise":   "color": "white"|"brown", "seed": n
//   "formant": "from", "to", "glide", "wave" (saw by default), "vibrato", "seed",
//              "formants": [[Hz, bandwidth Hz, gain], ...], "breath": 0..1
//   "sequence": "tempo": beats a minute, "voice": LAYER (no start or duration),
//              "notes": [[beat, beats, NOTE(, gain)], ...] with NOTE a MIDI number, a name
//              such as "C4", "F#3" or "Bb2", or null to keep the voice's pitch;
//              "repeat": n, "every": beats between repeats (no duration or envelope)
// Every key is checked: an unknown key, a wrong type or a value out of range is an error.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/synth.h"
#include "engine/scene/json_reader.h"

namespace kl::engine {

// Reads `j` into `recipe`; false after recording the first fault in `reader`.
bool ReadRecipe(const nlohmann::json& j, synth::Recipe& recipe, JsonReader& reader);

}  // namespace kl::engine
