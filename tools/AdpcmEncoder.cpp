/*
 * Encoding is a search: for each block, EncodeAdpcm runs TryBlock over every predictor and three
 * first steps, and keeps the trial with the smallest summed squared error. Inside a trial,
 * ChooseCode picks each nibble by running the decoder on a copy of the channel state, and TryBlock
 * then advances the real state with that nibble. Later predictions therefore build on decoded
 * samples, exactly as in playback. The winner is written as a 7-byte header followed by packed
 * nibbles.
 */
#include "tools/AdpcmEncoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "sound/AdpcmDecoder.h"

namespace tools {
namespace {

using sound::AdpcmChannelState;
using sound::AdpcmCoefficientPair;
using sound::DecodeAdpcmNibble;

constexpr int kMaxStep = 32767;

// The default error is the largest possible, so an abandoned or not yet run trial loses to any
// finished one.
struct BlockTrial {
  int64_t error = std::numeric_limits<int64_t>::max();
  uint8_t predictor = 0;
  uint16_t delta = 16;
  std::vector<uint8_t> codes;  // one nibble per sample after the header's two
};

// Works in 64 bits because two 16-bit samples can differ by 65535, whose square, 4294836225,
// overflows a 32-bit int.
int64_t Square(int64_t value) { return value * value; }

// The code whose decoded sample lies nearest the target, among those that keep
// the step within bounds.
unsigned ChooseCode(const AdpcmChannelState& state, const AdpcmCoefficientPair& pair, int target,
                    int64_t& error) {
  const int64_t weighted = int64_t{state.sample1} * pair.coefficient1 + int64_t{state.sample2} * pair.coefficient2;
  const int predictor = static_cast<int>(weighted / 256);
  const int delta = std::max<int>(state.delta, 1);
  // Adding half a step with the sign of the difference rounds to nearest: with a step of 16, a
  // difference of 100 gives 108 / 16 = 6, and -100 gives -6.
  const int ideal = std::clamp((target - predictor + (target >= predictor ? delta / 2 : -delta / 2)) / delta, -8, 7);
  unsigned best = 0;
  int64_t bestError = std::numeric_limits<int64_t>::max();
  for (int code = std::max(-8, ideal - 1); code <= std::min(7, ideal + 1); ++code) {
    AdpcmChannelState trial = state;
    const unsigned nibble = static_cast<unsigned>(code) & 15u;
    const int value = DecodeAdpcmNibble(trial, nibble, pair);
    // Reads the step from state, since decoding has already moved the one in trial.
    const int grown = static_cast<int>(state.delta) * sound::kAdpcmAdaptationTable[nibble] / 256;
    if (grown > kMaxStep) continue;
    const int64_t candidate = Square(target - value);
    if (candidate < bestError) {
      bestError = candidate;
      best = nibble;
    }
  }
  if (bestError == std::numeric_limits<int64_t>::max()) {
    // Every nearby code would grow the step too far: take a small one.
    AdpcmChannelState trial = state;
    best = 0;
    bestError = Square(target - DecodeAdpcmNibble(trial, best, pair));
  }
  error += bestError;
  return best;
}

BlockTrial TryBlock(std::span<const int16_t> block, uint8_t predictorIndex, uint16_t firstDelta,
                    int64_t giveUpAt) {
  const AdpcmCoefficientPair& pair = sound::kStandardAdpcmCoefficients[predictorIndex];
  BlockTrial trial;
  trial.predictor = predictorIndex;
  trial.delta = firstDelta;
  trial.codes.reserve(block.size());
  AdpcmChannelState state;
  state.predictor = predictorIndex;
  state.delta = firstDelta;
  // The first two samples travel in the header and cost no error. The block must hold at least
  // two; the smallest accepted block align, 8, gives four.
  state.sample2 = block[0];
  state.sample1 = block[1];
  int64_t error = 0;
  for (std::size_t i = 2; i < block.size(); ++i) {
    const unsigned code = ChooseCode(state, pair, block[i], error);
    DecodeAdpcmNibble(state, code, pair);
    trial.codes.push_back(static_cast<uint8_t>(code));
    // A tie gives up too, so the earlier trial stays. Once a block has been matched with error 0,
    // each later trial stops after its first code.
    if (error >= giveUpAt) return {};
  }
  trial.error = error;
  return trial;
}

// A first step near the typical size of the first few prediction errors.
uint16_t EstimateFirstDelta(std::span<const int16_t> block, const AdpcmCoefficientPair& pair) {
  int64_t total = 0;
  int count = 0;
  for (std::size_t i = 2; i < block.size() && count < 8; ++i, ++count) {
    const int64_t weighted = int64_t{block[i - 1]} * pair.coefficient1 + int64_t{block[i - 2]} * pair.coefficient2;
    total += std::abs(block[i] - weighted / 256);
  }
  const int64_t average = count > 0 ? total / count : 0;
  // Half the average error, so an average of 100 gives 50. EncodeAdpcm then tries 25, 50 and 100
  // around it.
  return static_cast<uint16_t>(std::clamp<int64_t>(average / 2, 16, kMaxStep));
}

void WriteInt16(std::vector<uint8_t>& out, int value) {
  // The low byte goes first, and negatives wrap to two's complement: -2 becomes FE FF.
  const auto bits = static_cast<uint16_t>(value);
  out.push_back(static_cast<uint8_t>(bits & 0xFF));
  out.push_back(static_cast<uint8_t>(bits >> 8));
}

}  // namespace

AdpcmEncoding EncodeAdpcm(std::span<const int16_t> samples, uint16_t blockAlign) {
  AdpcmEncoding encoding;
  if (blockAlign < sound::kAdpcmBlockHeaderSize + 1) return encoding;
  const int samplesPerBlock = sound::MaxAdpcmSamplesPerBlock(blockAlign);
  // Checked while still an int, before the narrowing below could wrap it.
  if (samplesPerBlock > std::numeric_limits<uint16_t>::max()) return encoding;
  encoding.blockAlign = blockAlign;
  encoding.samplesPerBlock = static_cast<uint16_t>(samplesPerBlock);
  // Rounds up: at a block align of 512 a block holds 1012 samples, so 1013 samples take 2 blocks
  // and sampleCount becomes 2024. No samples give no blocks, but the block fields are still set.
  const std::size_t blocks = (samples.size() + samplesPerBlock - 1) / samplesPerBlock;
  encoding.sampleCount = static_cast<uint32_t>(blocks * samplesPerBlock);
  encoding.data.reserve(blocks * blockAlign);

  std::vector<int16_t> block(samplesPerBlock);
  for (std::size_t index = 0; index < blocks; ++index) {
    const std::size_t first = index * samplesPerBlock;
    const std::size_t available = std::min<std::size_t>(samplesPerBlock, samples.size() - first);
    // The buffer is reused, so without this a short last block would end in samples of the block
    // before.
    std::fill(block.begin(), block.end(), int16_t{0});
    std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(first), available, block.begin());

    BlockTrial best;
    for (uint8_t predictor = 0; predictor < sound::kAdpcmCoefficientCount; ++predictor) {
      const uint16_t estimate = EstimateFirstDelta(block, sound::kStandardAdpcmCoefficients[predictor]);
      for (const int scale : {1, 2, 4}) {
        const auto delta = static_cast<uint16_t>(std::clamp(estimate * scale / 2, 16, kMaxStep));
        BlockTrial trial = TryBlock(block, predictor, delta, best.error);
        if (trial.error < best.error) best = std::move(trial);
      }
    }

    encoding.data.push_back(best.predictor);
    WriteInt16(encoding.data, best.delta);
    WriteInt16(encoding.data, block[1]);  // sample 1, the newer
    WriteInt16(encoding.data, block[0]);  // sample 2, played first
    // The earlier sample takes the high nibble: codes 13 and 2 become 0xD2.
    for (std::size_t code = 0; code < best.codes.size(); code += 2) {
      const uint8_t low = code + 1 < best.codes.size() ? best.codes[code + 1] : 0;
      encoding.data.push_back(static_cast<uint8_t>((best.codes[code] << 4) | low));
    }
    encoding.data.resize((index + 1) * blockAlign, 0);
  }
  return encoding;
}

}  // namespace tools
