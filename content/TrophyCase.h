#pragma once
// The trophies won: "trophies.dat" holds one record per championship won
// (its name, the trophy picture's cache name and the picture's PNG bytes),
// appended when the player's team wins a championship of a new name.
#include <array>
#include <cstdint>
#include <string_view>

#include "gfx/GraphicsPack.h"
#include "content/ContentText.h"
#include "content/ImagePair.h"
#include "platform/SafeFile.h"

class TrophyCase {
 public:
  static constexpr int32_t kCapacity = 64;

  void Init(GraphicsPack* pack);
  void Release() {}
  // Tests and fuzzers put in their own flushing of the file.
  void UseFileLayer(platform::DurableFileLayer& layer) { layer_ = &layer; }

  // Reads up to 64 trophies of the trophy file (path relative to the
  // program's folder) and registers their pictures; found is 1 when at least
  // one was read. A damaged record ends the read; the trophies before it
  // stay. 0 when the file was read to its end, else 1 (kEFail without '\').
  int32_t Load(std::u16string_view fileName, int32_t& found);
  // 1 when a whole record of the file holds a trophy of exactly that
  // championship name (a record cut short is never read back).
  int32_t HasTrophy(std::u16string_view fileName, std::u16string_view championshipName) const;
  // Adds the trophy picture (block 4) of the championship file under the
  // name, unless a trophy of that name is stored: the file is replaced whole
  // (its records and the new one to a new file, flushed, renamed over it).
  // Bytes of the file that do not read as records are first kept, with the
  // whole file as it was, in "<file>.damaged" beside it (after what that
  // holds already); records found whole after them stay. 0 when written or
  // present; 1 on a failure, the file then as it was; kEFail without '\'.
  // The file is never written through a link planted at its name; a link to
  // a regular file is written at its target.
  int32_t AddTrophy(std::u16string_view fileName, std::u16string_view championshipPath,
                    std::u16string_view championshipName);

  ImagePair CurrentImage() const;
  std::u16string_view CurrentName() const;
  void Next();
  void Previous();
  int32_t Count() const { return count_; }
  int32_t Current() const { return current_; }

 private:
  GraphicsPack* pack_ = nullptr;
  platform::DurableFileLayer* layer_ = &platform::DurableFileLayer::Real();
  std::array<ImagePair, kCapacity> images_{};
  std::array<ListName, kCapacity> names_{};
  int32_t count_ = 0;
  int32_t current_ = 0;
};
