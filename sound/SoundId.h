#pragma once
// The ids under which the game loads its sounds, and where its effects lie
// in "sfx.dat" (the sound data's builder writes them there).
#include <array>
#include <cstdint>

namespace sound {

enum class SoundId : int {
  kPeriodEnd = 1,  // end of the first half, of the match, the overtime notice
  kGoal = 2,       // right after the referee signal
  kStrike = 3,     // a figure strikes the ball
  kListStep = 4,   // a menu list or option steps
  kClick = 5,      // a menu click
  kReferee = 6,    // five frames before the READY countdown ends, and a goal
  kMusic = 8,      // "music.dat", streamed and looping
};

// The engine's id of a sound.
constexpr int IdOf(SoundId id) { return static_cast<int>(id); }

struct EffectClip {
  SoundId id;
  uint32_t offset;  // byte offset in "sfx.dat"
};
// The six effects in id order; each ends before the next one's offset.
inline constexpr std::array<EffectClip, 6> kEffectClips{{
    {SoundId::kPeriodEnd, 288},
    {SoundId::kGoal, 13694},
    {SoundId::kStrike, 57820},
    {SoundId::kListStep, 58938},
    {SoundId::kClick, 61080},
    {SoundId::kReferee, 62710},
}};

}  // namespace sound
