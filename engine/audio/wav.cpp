/*
 * Walks the chunks of a WAV file in order until it meets the sample data, which it converts to
 * floats and returns at once. The format chunk must come first, since its channel count is needed
 * to size the data. Other chunks are stepped over, and each refusal sets its own reason.
 */
#include "engine/audio/wav.h"

#include <cstdint>

namespace kl::engine {
namespace {

// Builds the value from little-endian bytes, whatever the host's order or the offset's alignment.
// The cast to unsigned char stops bytes from 0x80 up being sign-extended.
uint32_t U32(std::string_view b, size_t at) {
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

uint16_t U16(std::string_view b, size_t at) {
  auto u = [&](size_t i) { return static_cast<uint16_t>(static_cast<unsigned char>(b[at + i])); };
  return static_cast<uint16_t>(u(0) | u(1) << 8);
}

}  // namespace

bool ReadWav(std::string_view bytes, WavData& wav, std::string& error) {
  // The length test must come first: substr throws when its start lies past the end.
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    error = "not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::string_view id = bytes.substr(at, 4);
    uint32_t size = U32(bytes, at + 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > bytes.size()) {
        error = "the format chunk is cut short";
        return false;
      }
      uint16_t format = U16(bytes, body);
      int channels = U16(bytes, body + 2);
      uint32_t rate = U32(bytes, body + 4);
      int bits = U16(bytes, body + 14);
      if (format != 1) {
        error = "sample format " + std::to_string(format) + " is not supported (16-bit PCM only)";
        return false;
      }
      if (bits != 16) {
        error = std::to_string(bits) + "-bit samples are not supported (16-bit PCM only)";
        return false;
      }
      if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels are not supported (mono or stereo only)";
        return false;
      }
      if (rate < 1000 || rate > 192000) {
        error = "a sample rate of " + std::to_string(rate) + " Hz is not supported";
        return false;
      }
      wav.channels = channels;
      wav.frequency = static_cast<int>(rate);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) {
        error = "the data chunk comes before the format chunk";
        return false;
      }
      if (body + size > bytes.size()) {
        error = "the data chunk is cut short (" + std::to_string(bytes.size() - body) + " of " +
                std::to_string(size) + " bytes)";
        return false;
      }
      // Whole frames only: 7 bytes of stereo hold one 4-byte frame and the rest is dropped.
      size_t frames = size / (2 * static_cast<size_t>(wav.channels));
      if (frames == 0) {
        error = "the data chunk holds no samples";
        return false;
      }
      wav.samples.resize(frames * static_cast<size_t>(wav.channels));
      for (size_t i = 0; i < wav.samples.size(); ++i) {
        auto v = static_cast<int16_t>(U16(bytes, body + 2 * i));
        // Maps -32768 to exactly -1 and 32767 to just under 1.
        wav.samples[i] = static_cast<float>(v) / 32768.0f;
      }
      return true;
    }
    // RIFF pads odd chunks to an even length: a 5-byte body is followed by one byte that its size
    // does not count.
    at = body + size + (size & 1);
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

}  // namespace kl::engine
