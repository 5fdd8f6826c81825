// One whole menu frame on the default pictures and content: the main menu,
// the controls under a key-capture box, and the account screen with a long
// name and a pressed key; beside one plain 640 x 480 copy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "gfx/GraphicsPack.h"
#include "kit/AppConfig.h"
#include "menu/MenuSystem.h"
#include "platform/ProgramFolder.h"
#include "tools/DefaultContent.h"
#include "tools/PictureGenerator.h"

namespace {

// A program folder with the default pack and content, kept for the run.
class MenuFolder {
 public:
  MenuFolder() {
    folder_ = std::filesystem::temp_directory_path() /
              ("rb_bench_menu_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::vector<tools::Picture> pictures;
    tools::GeneratePictures(pictures);
    const std::vector<uint8_t> bytes = tools::PackPictures(pictures);
    std::ofstream(folder_ / "gfx.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    tools::WriteDefaultContent(folder_);
  }
  ~MenuFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path& Path() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// The menus set up on the default data, in the state a benchmark asks for.
struct MenuRig {
  explicit MenuRig(const std::filesystem::path& folder) {
    platform::SetProgramFolder(folder);
    pack.Init(&device);
    pack.OpenArchive(u"gfx.dat");
    menu.Init(nullptr, &device, &pack);
    menu.LoadResources();
    backBuffer.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  }
  ~MenuRig() {
    menu.ReleaseMenu();
    platform::ResetProgramFolder();
  }
  KitDevice device;
  GraphicsPack pack;
  MenuSystem menu;
  KitSurface backBuffer{&device};
};

const MenuFolder& Folder() {
  static const MenuFolder folder;
  return folder;
}

void DrawFrames(benchmark::State& state, MenuRig& rig) {
  for (auto _ : state) {
    rig.menu.DrawFrame(rig.backBuffer);
    benchmark::DoNotOptimize(rig.backBuffer.Pixels().data());
  }
}

void BM_MenuFrame_MainMenu(benchmark::State& state) {
  MenuRig rig(Folder().Path());
  rig.menu.SetScreen(ScreenId::kMainMenu);
  DrawFrames(state, rig);
}

void BM_MenuFrame_ControlsUnderCaptureBox(benchmark::State& state) {
  MenuRig rig(Folder().Path());
  rig.menu.SetScreen(ScreenId::kControls);
  rig.menu.SetScreen(ScreenId::kCaptureUp);
  DrawFrames(state, rig);
}

void BM_MenuFrame_AccountLongNamePressedKey(benchmark::State& state) {
  MenuRig rig(Folder().Path());
  std::array<char, kAccountTextLength> name{};
  name.fill('W');
  rig.menu.LoadAccountName(name);
  rig.menu.LoadAccountEmail(name);
  rig.menu.SetScreen(ScreenId::kAccount);
  // A finger held on the '5' key: the pressed key's picture is drawn.
  rig.menu.OnStylusDown(80 + 175, 247 + 10);
  rig.menu.OnStylusUp(80 + 175, 247 + 10);
  rig.menu.HitTestKeyboard(80 + 175, 247 + 10, 80, 247);
  DrawFrames(state, rig);
}

void BM_MenuFrame_PlainCopy640x480(benchmark::State& state) {
  KitDevice device;
  KitSurface source(&device);
  KitSurface backBuffer(&device);
  source.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  backBuffer.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  for (auto _ : state) {
    backBuffer.Blit(0, 0, &source, nullptr, blit_flag::kNone);
    benchmark::DoNotOptimize(backBuffer.Pixels().data());
  }
}

BENCHMARK(BM_MenuFrame_PlainCopy640x480);
BENCHMARK(BM_MenuFrame_MainMenu);
BENCHMARK(BM_MenuFrame_ControlsUnderCaptureBox);
BENCHMARK(BM_MenuFrame_AccountLongNamePressedKey);

}  // namespace
