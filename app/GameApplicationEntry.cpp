#include "app/GameApplication.h"
#include "platform/Shell.h"

namespace {

constexpr uint64_t kProgramMemoryBytes = 15'000'000;

}  // namespace

AppConfig GameConfig() {
  AppConfig config;
  config.windowTitle = u"Rodster Ball";
  config.framesPerSecond = 20;
  config.displayFlags = 0x8010;
  config.iconResourceId = 101;
  return config;
}

int32_t RunProgram(const AppConfig& config, std::unique_ptr<KitBackend> backend,
                   std::unique_ptr<platform::AudioOutput> audio) {
  const std::u16string className = config.windowTitle + u" WndCls";
  // A second copy skips the memory request; the kit's Run then brings the
  // first one to the front and returns at once.
  if (!KitApplication::IsAlreadyRunning(className, config.windowTitle) &&
      !platform::RequestProgramMemory(kProgramMemoryBytes)) {
    return kEFail;
  }
  auto application = std::make_unique<GameApplication>(config, std::move(backend), std::move(audio));
  const int32_t result = application->Run();
  const bool failed = application->StartupFailed();
  application.reset();
  if (result != 0) return result;
  return failed ? 1 : 0;
}
