/*
 * Validates a file by walking the frame of its kind with a step that loads each block and looks
 * only at its PNG header. A championship must also have a playable team count, which is parsed
 * from the trailer once the walk has succeeded.
 */
#include "content/ContentFileCheck.h"

#include <array>
#include <vector>

#include "content/ChampionshipFile.h"
#include "content/TableFile.h"
#include "content/TeamFile.h"
#include "kit/ImageCodec.h"

bool ReadsAsContentFile(std::u16string_view devicePath, ContentKind kind) {
  ContentFileReader reader;
  if (reader.OpenDevicePath(devicePath, kind) != 0) return false;
  // One buffer serves every block, since nothing needs a block's data after its header test.
  std::vector<uint8_t> data;
  const auto step = [&](int32_t, const ContentBlock& block, const std::u16string&) {
    return reader.ReadBlockData(block, data) == 0 && image_codec::HasPngHeader(data) ? 0 : 1;
  };
  switch (kind) {
    case ContentKind::kTeam: {
      std::array<uint8_t, TeamRecord::kSize> record{};
      return ReadContentFrame(reader, kTeamFrame, step, record) == 0;
    }
    case ContentKind::kTable: {
      std::array<uint8_t, TableRecord::kSize> record{};
      return ReadContentFrame(reader, kTableFrame, step, record) == 0;
    }
    case ContentKind::kChampionship: {
      std::array<uint8_t, ChampionshipRecord::kSize> record{};
      return ReadContentFrame(reader, kChampionshipFrame, step, record) == 0 &&
             ChampionshipRecord::Parse(record).HasPlayableTeamCount();
    }
  }
  return false;
}
