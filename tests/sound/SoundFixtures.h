#pragma once
// Shared pieces of the sound tests: a fresh folder, files written into it, and
// RIFF/WAVE files whose decoded samples are known exactly.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "tools/WaveWriter.h"

class SoundFolder {
 public:
  SoundFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("rb-sound-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~SoundFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  SoundFolder(const SoundFolder&) = delete;
  SoundFolder& operator=(const SoundFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Writes the file and returns its full device path ('\' separators).
  std::u16string Write(const std::string& name, std::span<const uint8_t> bytes) const {
    std::ofstream file(path_ / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return Device(name);
  }

  std::u16string Device(const std::string& name) const {
    std::u16string device = platform::Utf8ToUtf16((path_ / name).native());
    for (char16_t& ch : device) {
      if (ch == u'/') ch = u'\\';
    }
    return device;
  }

 private:
  std::filesystem::path path_;
};

inline void PutInt16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// One ADPCM block: the header, then code bytes, padded with zeros to size.
inline std::vector<uint8_t> AdpcmBlock(uint8_t predictor, int delta, int sample1, int sample2,
                                       std::vector<uint8_t> codes = {}, std::size_t size = 0) {
  std::vector<uint8_t> block = {predictor};
  PutInt16(block, delta);
  PutInt16(block, sample1);
  PutInt16(block, sample2);
  block.insert(block.end(), codes.begin(), codes.end());
  if (block.size() < size) block.resize(size, 0);
  return block;
}

// A file that decodes to exactly these samples (an even count): blocks of a
// header alone, each giving its sample 2, then its sample 1.
inline std::vector<uint8_t> ExactWave(const std::vector<int16_t>& samples) {
  tools::WaveFileSpec spec;
  spec.blockAlign = 7;
  spec.samplesPerBlock = 2;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    const std::vector<uint8_t> block = AdpcmBlock(0, 16, samples[i + 1], samples[i]);
    spec.data.insert(spec.data.end(), block.begin(), block.end());
  }
  return tools::WriteWave(spec);
}

inline std::vector<int16_t> Constant(std::size_t count, int16_t value) { return std::vector<int16_t>(count, value); }

// Reads little-endian 16-bit samples.
inline std::vector<int16_t> Samples16(std::span<const uint8_t> bytes) {
  std::vector<int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
  }
  return samples;
}
