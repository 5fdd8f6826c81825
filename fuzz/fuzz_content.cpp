// Feeds arbitrary bytes to the content readers as the game meets them: the
// bytes as a team, table and championship file and as "trophies.dat" in the
// program folder, each read by its reader into one graphics cache.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "gfx/GraphicsPack.h"
#include "content/ChampionshipFile.h"
#include "content/TableFile.h"
#include "content/TeamFile.h"
#include "content/TrophyCase.h"
#include "content/TrophyRecords.h"
#include "kit/KitDevice.h"
#include "fuzz/FuzzFolder.h"
#include "platform/ProgramFolder.h"

namespace {

const std::filesystem::path& ProgramFolder() { return FuzzProgramFolder("fuzz_content"); }

void WriteInput(const std::filesystem::path& path, const uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

volatile int64_t g_sink = 0;

void Use(const KitSurface* surface) {
  if (surface != nullptr) g_sink = g_sink + surface->GetWidth() + surface->GetHeight();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static KitDevice device;
  static GraphicsPack pack;
  static const bool initialised = pack.Init(&device) == 0;
  (void)initialised;
  pack.Clear();
  std::error_code error;
  std::filesystem::create_directories(ProgramFolder(), error);
  WriteInput(ProgramFolder() / "CONTENT.DAT", data, size);
  WriteInput(ProgramFolder() / "trophies.dat", data, size);

  TeamFile team;
  team.Init(&pack);
  if (team.Load(u"CONTENT.DAT") == 0) Use(team.GetImage1()[0]);
  if (team.LoadMatchImages(u"CONTENT.DAT") == 0) Use(team.GetFigureAlphaImage());
  team.ReleaseMatchImages();

  TableFile table;
  table.Init(&pack);
  if (table.Load(u"CONTENT.DAT") == 0) Use(table.GetRodImage()[1]);

  auto championship = std::make_unique<ChampionshipFile>();
  championship->Init(&pack);
  if (championship->Load(u"CONTENT.DAT") == 0) g_sink = g_sink + championship->GetRecord().teamCount;

  static platform::UnsyncedFileLayer unsynced;
  TrophyCase trophies;
  trophies.Init(&pack);
  trophies.UseFileLayer(unsynced);
  int32_t found = 0;
  trophies.Load(u"trophies.dat", found);
  for (int32_t i = 0; i < trophies.Count(); ++i, trophies.Next()) Use(trophies.CurrentImage()[0]);
  g_sink = g_sink + trophies.HasTrophy(u"trophies.dat", u"Cup");
  // The input as the championship whose trophy is stored.
  trophies.AddTrophy(u"added.dat", u"CONTENT.DAT", u"Cup");
  // The input as a damaged trophy file, taken apart as the next win does.
  const DamageSplit split = SplitAtDamage({data, size});
  g_sink = g_sink + static_cast<int64_t>(split.before + split.after);

  std::filesystem::remove_all(ProgramFolder(), error);
  return 0;
}
