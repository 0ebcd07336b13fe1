/*
 * Writes a replay as lines of text, each a short word followed by its values, and reads such text
 * back into a Replay. A header describes the start and ends with "body"; after it, each "f" line
 * opens a frame and the lines below it belong to that frame. Frames in which nothing happened and
 * lengths that did not change are left out, and the reader fills them in again. WriteStart must
 * come first, then WriteFrame with rising numbers and one shared lastLength, then WriteEnd.
 * Reading stops at the first line that breaks these rules and reports it in the error text.
 */
#include "app/lib/replay/replay_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/lib/replay/state_snapshot.h"
#include "engine/scene/json_reader.h"

namespace kl::replay {

namespace {

// A text as a JSON string; bytes that are not UTF-8 are written as U+FFFD.
std::string Quoted(const std::string& text) {
  return engine::JsonText(text);
}

char PointerLetter(engine::PointerAction a) {
  switch (a) {
    case engine::PointerAction::Down:
      return 'd';
    case engine::PointerAction::Move:
      return 'm';
    case engine::PointerAction::Up:
      return 'u';
  }
  // Reached only for a value outside the three actions; the reader refuses this letter.
  return '?';
}

// Takes a JSON string from the front of `rest` (after blanks).
bool TakeQuoted(std::string_view& rest, std::string& out) {
  while (!rest.empty() && rest.front() == ' ')
    rest.remove_prefix(1);
  if (rest.empty() || rest.front() != '"') return false;
  // Looks for the closing quote and steps over a backslash together with the character after it,
  // so in "a\"b" the middle quote does not end the string. A backslash at the very end carries the
  // index past the text, which the next test catches.
  size_t end = 1;
  while (end < rest.size() && rest[end] != '"')
    end += rest[end] == '\\' ? 2 : 1;
  if (end >= rest.size()) return false;
  // The last argument turns exceptions off: malformed JSON gives a discarded value, which is not a
  // string and so is refused below.
  nlohmann::json j = nlohmann::json::parse(rest.substr(0, end + 1), nullptr, false);
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  // Leaves the rest just behind the closing quote, where the caller finds the value that follows
  // the name.
  rest.remove_prefix(end + 1);
  return true;
}

// Strips leading blanks only; anything at the end of the line, a carriage return included, stays
// part of the value.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ')
    s.remove_prefix(1);
  return s;
}

// Reads one stream once, from its first line to its end. The line counter serves the error
// messages.
class Reader {
 public:
  Reader(std::istream& in, std::string& error) : in_(in), error_(error) {}

  std::optional<Replay> Read() {
    Replay replay;
    if (!Header(replay.start)) return std::nullopt;
    if (!Body(replay)) return std::nullopt;
    return replay;
  }

 private:
  // Splits a line at its first blank: for "k 32 1" the word is "k" and the rest "32 1". The rest
  // is a view into line_, so it is valid only until the next call; copy what must last. An empty
  // line gives an empty word, which the callers refuse.
  bool Next(std::string& word, std::string_view& rest) {
    if (!std::getline(in_, line_)) return false;
    ++lineNumber_;
    std::string_view view = line_;
    size_t blank = view.find(' ');
    word = std::string(view.substr(0, blank));
    rest = blank == std::string_view::npos ? std::string_view() : view.substr(blank + 1);
    return true;
  }

  static bool ReadDirect(char letter, std::istream& values, Frame& frame) {
    InputEvent e;
    e.kind = InputEvent::Kind::Direct;
    // The case of the letter tells when the input came: upper case during the frame's update,
    // lower case before it.
    e.during = letter >= 'A' && letter <= 'Z';
    app::DirectInput& d = e.direct;
    int number = 0;
    // Setting this bit turns an ASCII capital into its small letter, 'J' (0x4A) into 'j' (0x6A),
    // so both cases share one branch.
    switch (letter | 0x20) {
      case 'j':
        // The kind is left at the default of DirectInput here, unlike in the other two branches.
        if (!(values >> d.direction.x >> d.direction.y)) return false;
        break;
      case 'b':
        if (!(values >> number)) return false;
        d.kind = app::DirectInput::Kind::Action;
        d.action = static_cast<INPUTACTION>(number);
        break;
      // This is g, as the caller lets through no letters but j, b and g in either case.
      default:
        if (!(values >> number)) return false;
        d.kind = app::DirectInput::Kind::Defend;
        d.held = number != 0;
        break;
    }
    frame.inputs.push_back(e);
    return true;
  }

  // Returns false so that a caller can report and leave in one statement.
  bool Fail(const std::string& why) {
    error_ = "line " + std::to_string(lineNumber_) + ": " + why;
    return false;
  }

  // Wants the magic word and the format version on the first line, then takes header lines in
  // whatever order they come until "body". A line that is absent leaves its field as Start had it,
  // and an unknown word is an error, so a new kind of line needs a branch here as well as in
  // WriteStart.
  bool Header(Start& start) {
    std::string word;
    std::string_view rest;
    if (!Next(word, rest) || word != kMagic) {
      error_ = "not a replay of this game (it does not start with '" + std::string(kMagic) + "')";
      return false;
    }
    if (std::string(Trimmed(rest)) != std::to_string(kFormatVersion))
      return Fail("replay format " + std::string(rest) + ", this build reads format " +
                  std::to_string(kFormatVersion));
    while (Next(word, rest)) {
      // This stream has its own copy of the text. Reading numbers from it does not move the rest,
      // and taking a quoted string from the rest does not move the stream.
      std::istringstream values{std::string(rest)};
      if (word == "body") return true;
      if (word == "build") {
        start.build = Trimmed(rest);
        // The build must match exactly; a recording from a different build is refused before its
        // frames are read.
        if (start.build != KL_VERSION)
          return Fail("recorded by build " + start.build + ", this is build " + KL_VERSION);
      } else if (word == "state") {
        if (std::string(Trimmed(rest)) != std::to_string(kStateVersion))
          return Fail("state version " + std::string(rest) + ", this build checks version " +
                      std::to_string(kStateVersion));
      } else if (word == "seed") {
        if (!(values >> start.seed)) return Fail("seed: expected a number");
      } else if (word == "scene") {
        if (!TakeQuoted(rest, start.scene)) return Fail("scene: expected a quoted name");
      } else if (word == "offline") {
        start.offline = Trimmed(rest) == "1";
      } else if (word == "enemies") {
        int n = 0;
        if (!(values >> n)) return Fail("enemies: expected a number");
        start.enemies = n;
      } else if (word == "hero") {
        if (!TakeQuoted(rest, start.hero)) return Fail("hero: expected a quoted prefab name");
      } else if (word == "clock") {
        // The order of the five values must stay the same as in WriteStart.
        if (!(values >> start.frame >> start.gameTime >> start.fixedTime >> start.realTime >>
              start.timeScale))
          return Fail("clock: expected a frame, game time, fixed time, real time and time scale");
      } else if (word == "pref") {
        std::string key;
        if (!TakeQuoted(rest, key)) return Fail("pref: expected a quoted key");
        // The value is kept as raw text up to the end of the line, inner blanks included. If a key
        // comes twice, the later line wins.
        start.prefs[key] = std::string(Trimmed(rest));
      } else {
        return Fail("unknown header line '" + word + "'");
      }
    }
    // Only "body" ends the header properly, so a file cut off before it is no replay.
    error_ = "the file ends inside its header";
    return false;
  }

  bool Body(Replay& replay) {
    std::string word;
    std::string_view rest;
    // The length in force, carried from frame to frame until a t line changes it.
    double length = 0;
    // Points at the frame that the following lines belong to. Adding frames can move the vector's
    // elements, so it must be set again after each growth, as reach does.
    Frame* frame = nullptr;
    auto blank = [&](int number) {
      Frame f;
      f.number = number;
      f.length = length;
      return f;
    };
    // Fills the gap up to the number with quiet frames of the current length: with two frames
    // read, "f 5" adds 3, 4 and 5. This keeps frame n at index n - 1.
    auto reach = [&](int number) {
      while (static_cast<int>(replay.frames.size()) < number)
        replay.frames.push_back(blank(static_cast<int>(replay.frames.size()) + 1));
      frame = &replay.frames.back();
    };
    while (Next(word, rest)) {
      std::istringstream values{std::string(rest)};
      if (word == "f" || word == "end") {
        if (replay.end) return Fail("'" + word + "' after the end");
        int number = 0;
        const int last = static_cast<int>(replay.frames.size());
        // Frame numbers must rise, but an end may repeat the last one. After frame 12, "f 12" is
        // refused, "end 12" is accepted, and "end 15" first adds the quiet frames 13 to 15.
        if (!(values >> number) || number < last || (word == "f" && number == last))
          return Fail(word + ": expected a frame number after the last one");
        reach(number);
        if (word == "end") {
          // The end is kept apart from the played frames, and the pointer moves to it so that its
          // checkpoint lines land there.
          replay.end = blank(number);
          frame = &*replay.end;
        }
        continue;
      }
      if (!frame) return Fail("'" + word + "' before the first frame line");
      if (word == "t") {
        // Applies to this frame and those after it. Frames just filled in before it keep the
        // earlier length, since the writer would have put a t line at an earlier change.
        if (!(values >> length) || length <= 0) return Fail("t: expected a frame length");
        frame->length = length;
      } else if (word == "k") {
        int code = 0, down = 0;
        if (!(values >> code >> down)) return Fail("k: expected a key code and 1 or 0");
        InputEvent e;
        // The kind is not set, so it stays at the default of InputEvent, just as the recorder's
        // Key() leaves it.
        e.key = static_cast<KeyCode>(code);
        e.down = down != 0;
        frame->inputs.push_back(e);
      } else if (word == "a") {
        InputEvent e;
        e.kind = InputEvent::Kind::Axis;
        if (!TakeQuoted(rest, e.axis)) return Fail("a: expected a quoted axis name");
        // A fresh stream is needed because the value starts behind the quoted name, while the
        // first stream still stands before it.
        std::istringstream value{std::string(rest)};
        if (!(value >> e.value)) return Fail("a: expected a value");
        frame->inputs.push_back(e);
      } else if (word == "p") {
        InputEvent e;
        e.kind = InputEvent::Kind::Pointer;
        char action = 0;
        if (!(values >> action >> e.pointer.pointerId >> e.pointer.position.x >>
              e.pointer.position.y) ||
            (action != 'd' && action != 'm' && action != 'u'))
          return Fail("p: expected d, m or u, a pointer id and a position");
        e.pointer.action = action == 'd'   ? engine::PointerAction::Down
                           : action == 'm' ? engine::PointerAction::Move
                                           : engine::PointerAction::Up;
        frame->inputs.push_back(e);
      } else if (word == "o") {
        int focused = 0;
        if (!(values >> focused)) return Fail("o: expected 1 or 0");
        InputEvent e;
        e.kind = InputEvent::Kind::Focus;
        e.down = focused != 0;
        frame->inputs.push_back(e);
      } else if (word.size() == 1 &&
                 std::string_view("jbgJBG").find(word[0]) != std::string::npos) {
        if (!ReadDirect(word[0], values, *frame)) return Fail(word + ": expected its values");
      } else if (word == "c") {
        std::string hex;
        // A failed read leaves the text empty, and the length test then refuses it.
        values >> hex;
        if (hex.size() != 16 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
          return Fail("c: expected a hash of 16 hexadecimal digits");
        frame->checkpoint = true;
        // Sixteen checked hexadecimal digits fit exactly in 64 bits, so this conversion cannot
        // throw.
        frame->hash = std::stoull(hex, nullptr, 16);
      } else if (word == "s" || word == "x") {
        std::string name;
        // Changes and removals mean something only as part of a checkpoint, so a c line must have
        // come first in the same frame.
        if (!frame->checkpoint || !TakeQuoted(rest, name))
          return Fail(word + ": expected a quoted name after a checkpoint line");
        if (word == "s")
          frame->changed[name] = std::string(Trimmed(rest));
        else
          frame->gone.push_back(name);
      } else {
        return Fail("unknown line '" + word + "'");
      }
    }
    // Running out of lines is a normal finish even without an end line; replay.end then stays
    // empty, which is how a run that was cut short reads.
    return true;
  }

  std::istream& in_;
  std::string& error_;
  std::string line_;
  int lineNumber_ = 0;
};

}  // namespace

// Each line here has its counterpart in Reader::Header, and "body" must stay last because it
// switches the reader over to frames.
void WriteStart(std::ostream& out, const Start& start) {
  out << kMagic << ' ' << kFormatVersion << '\n'
      << "build " << start.build << '\n'
      << "state " << kStateVersion << '\n'
      << "seed " << start.seed << '\n'
      << "scene " << Quoted(start.scene) << '\n'
      << "offline " << (start.offline ? 1 : 0) << '\n';
  // Written whenever a number is set, zero included, so that "no number" and "0 enemies" stay
  // distinct.
  if (start.enemies) out << "enemies " << *start.enemies << '\n';
  if (!start.hero.empty()) out << "hero " << Quoted(start.hero) << '\n';
  // A start at frame 0 gets no clock line, and the reader then keeps the defaults of Start.
  if (start.frame != 0)
    out << "clock " << start.frame << ' ' << ExactText(start.gameTime) << ' '
        << ExactText(start.fixedTime) << ' ' << ExactText(start.realTime) << ' '
        << ExactText(start.timeScale) << '\n';
  // The value goes out unquoted and runs to the end of the line, so it must not contain a line
  // break.
  for (const auto& [key, value] : start.prefs)
    out << "pref " << Quoted(key) << ' ' << value << '\n';
  out << "body\n";
}

namespace {
// Direct inputs: j (direction), b (action), g (defend); upper case when made during the update.
void WriteDirect(std::ostream& out, const InputEvent& e) {
  const app::DirectInput& d = e.direct;
  // Shifts a small letter to its capital when the input came during the update, 'j' to 'J' for
  // instance; ReadDirect undoes this.
  auto letter = [&](char c) { return e.during ? static_cast<char>(c - 'a' + 'A') : c; };
  switch (d.kind) {
    case app::DirectInput::Kind::Direction:
      out << letter('j') << ' ' << ExactText(d.direction.x) << ' ' << ExactText(d.direction.y)
          << '\n';
      break;
    case app::DirectInput::Kind::Action:
      out << letter('b') << ' ' << static_cast<int>(d.action) << '\n';
      break;
    case app::DirectInput::Kind::Defend:
      out << letter('g') << ' ' << (d.held ? 1 : 0) << '\n';
      break;
  }
}

// The c line has to come before the s and x lines, as the reader refuses those without a
// checkpoint.
void WriteCheckpoint(std::ostream& out, const Frame& frame) {
  out << "c " << HashText(frame.hash) << '\n';
  for (const auto& [name, value] : frame.changed)
    out << "s " << Quoted(name) << ' ' << value << '\n';
  for (const std::string& name : frame.gone)
    out << "x " << Quoted(name) << '\n';
}
}  // namespace

void WriteEnd(std::ostream& out, const Frame& end) {
  out << "end " << end.number << '\n';
  WriteCheckpoint(out, end);
}

// Writes only what the reader could not fill in by itself. With three frames of equal length and a
// key in the third, a new file gets "f 1" with its t line, nothing for frame 2, and "f 3" with its
// k line. The caller keeps lastLength between calls and starts it at 0, so the first frame states
// its length.
void WriteFrame(std::ostream& out, const Frame& frame, double& lastLength) {
  // An exact comparison is wanted: even a tiny difference in length must reach the file for the
  // replay to step the same way.
  const bool newLength = frame.length != lastLength;
  if (!newLength && frame.inputs.empty() && !frame.checkpoint) return;
  out << "f " << frame.number << '\n';
  if (newLength) {
    out << "t " << ExactText(frame.length) << '\n';
    lastLength = frame.length;
  }
  // The inputs keep the order in which they arrived, which is also the order the reader restores.
  for (const InputEvent& e : frame.inputs) {
    switch (e.kind) {
      case InputEvent::Kind::Key:
        out << "k " << static_cast<int>(e.key) << ' ' << (e.down ? 1 : 0) << '\n';
        break;
      case InputEvent::Kind::Axis:
        out << "a " << Quoted(e.axis) << ' ' << ExactText(e.value) << '\n';
        break;
      case InputEvent::Kind::Pointer:
        out << "p " << PointerLetter(e.pointer.action) << ' ' << e.pointer.pointerId << ' '
            << ExactText(e.pointer.position.x) << ' ' << ExactText(e.pointer.position.y) << '\n';
        break;
      case InputEvent::Kind::Direct:
        WriteDirect(out, e);
        break;
      case InputEvent::Kind::Focus:
        out << "o " << (e.down ? 1 : 0) << '\n';
        break;
    }
  }
  // Comes after the inputs because it describes the state at the end of the frame.
  if (frame.checkpoint) WriteCheckpoint(out, frame);
}

std::optional<Replay> ReadReplay(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::optional<Replay> replay = ReadReplay(in, error);
  if (!replay) error = path + ": " + error;
  return replay;
}

// Reads from the stream's current position. The error text is set only on failure, so test the
// result and not the text.
std::optional<Replay> ReadReplay(std::istream& in, std::string& error) {
  Reader reader(in, error);
  return reader.Read();
}

}  // namespace kl::replay
