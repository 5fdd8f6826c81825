#include "kit/sdl/SdlBackend.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "kit/KeyList.h"
#include "kit/KitSurface.h"
#include "kit/sdl/FrameHash.h"
#include "platform/Text.h"

namespace {

// The handheld's key for a desktop key; 0 for keys the game has no use for.
int32_t VirtualKeyFor(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) {
    return 'A' + static_cast<int32_t>(key - SDLK_a);
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    return '0' + static_cast<int32_t>(key - SDLK_0);
  }
  switch (key) {
    case SDLK_UP: return vk::kUp;
    case SDLK_DOWN: return vk::kDown;
    case SDLK_LEFT: return vk::kLeft;
    case SDLK_RIGHT: return vk::kRight;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::kReturn;
    case SDLK_SPACE: return vk::kSpace;
    case SDLK_BACKSPACE: return vk::kBack;
    case SDLK_ESCAPE:
    case SDLK_F1: return vk::kApp1;
    case SDLK_F2: return vk::kApp2;
    case SDLK_F3: return vk::kApp3;
    default: return 0;
  }
}

// Points in the bars beside the picture are pulled onto its edge.
int32_t ClampX(int32_t x) { return std::clamp(x, 0, kScreenWidth - 1); }
int32_t ClampY(int32_t y) { return std::clamp(y, 0, kScreenHeight - 1); }

// Only a machine with a graphics device can have an accelerated renderer.
bool HasGraphicsDevice() {
  const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  return ::access("/dev/dri", F_OK) == 0 && (software == nullptr || std::string_view(software) == "0");
}

// True for a renderer that draws on the processor: SDL's own, or OpenGL on a
// software rasterizer, which converts and scales on many threads each frame.
bool RendersInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  if (std::string_view(info.name).substr(0, 6) != "opengl") return false;
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (name == nullptr) return true;
  const std::string_view text(reinterpret_cast<const char*>(name));
  for (const char* word : {"llvmpipe", "softpipe", "Software", "SWR"}) {
    if (text.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// The wait cursor, shown only while the game starts: a small hourglass of
// our own. The desktop theme's watch is an animation of dozens of frames,
// and loading it took 4 to 7 ms of every start, longer than it is shown.
SDL_Cursor* MakeHourglassCursor() {
  constexpr int kSize = 16;
  // 'X' black, '.' white, ' ' clear.
  static constexpr std::array<std::string_view, kSize> kRows = {
      " XXXXXXXXXXXXXX ", " X............X ", "  X..........X  ", "  X..XXXXXX..X  ",
      "   X..XXXX..X   ", "    X..XX..X    ", "     X.XX.X     ", "      X..X      ",
      "      X..X      ", "     X....X     ", "    X..XX..X    ", "   X..XXXX..X   ",
      "  X.XXXXXXXX.X  ", "  X.XXXXXXXX.X  ", " X............X ", " XXXXXXXXXXXXXX "};
  std::array<Uint8, kSize * kSize / 8> data{};
  std::array<Uint8, kSize * kSize / 8> mask{};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const char c = kRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      const auto byte = static_cast<std::size_t>((y * kSize + x) / 8);
      const auto bit = static_cast<Uint8>(0x80 >> (x % 8));
      if (c != ' ') mask[byte] |= bit;
      if (c == 'X') data[byte] |= bit;
    }
  }
  return SDL_CreateCursor(data.data(), mask.data(), kSize, kSize, kSize / 2, kSize / 2);
}

// The user's session bus where the bus library finds it unnamed: the socket
// in the user's runtime folder.
bool UserBusExists() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr && ::access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

// A variable of the environment set for SDL's video start only, and only
// when the user has not set it.
class StartSetting {
 public:
  StartSetting(const char* name, const char* value, bool wanted = true)
      : name_(name), set_(wanted && std::getenv(name) == nullptr) {
    if (set_) setenv(name, value, 0);
  }
  ~StartSetting() {
    if (set_) unsetenv(name_);
  }
  StartSetting(const StartSetting&) = delete;
  StartSetting& operator=(const StartSetting&) = delete;

 private:
  const char* name_;
  bool set_;
};

}  // namespace

SdlBackend::~SdlBackend() { Close(); }

bool SdlBackend::StartVideo() {
  // The game reads keys, never composed text. SDL opens X's input method for
  // text input all the same, and that parses the locale's whole compose table
  // (thousands of lines, most of SDL's start) unless the user named a table;
  // an empty one makes no difference to the keys the game reads.
  const StartSetting noComposeTable("XCOMPOSEFILE", "/dev/null");
  // Without a session bus, SDL's connection to it would have the bus library
  // start one for the display (a fork and dbus-launch, or a daemon left
  // running); the game asks nothing of the bus, so there it is left alone.
  const StartSetting noBusLaunch("DBUS_SESSION_BUS_ADDRESS", "disabled:", !UserBusExists());
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

KitResult SdlBackend::Open(const AppConfig& config) {
  if (!StartVideo()) {
    return kKitErrDisplay;
  }
  videoStarted_ = true;
  const std::string title = platform::Utf16ToUtf8(config.windowTitle);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth, kScreenHeight, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    Close();
    return kKitErrDisplay;
  }
  if (!HasGraphicsDevice() || !OpenAcceleratedRenderer()) {
    // The window's pixels themselves, not a texture behind SDL's back; the
    // environment can still ask otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window_) == nullptr) {
      Close();
      return kKitErrDisplay;
    }
  }
  // Drivers without a wait of their own (offscreen, dummy) make SDL's wait
  // look for events every millisecond; there the wait is a plain sleep.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  canWaitForEvents_ = driver == "x11" || driver == "wayland";
  shownSurface_ = nullptr;
  needsDrawing_ = true;
  Draw();
  stylusHeld_ = false;
  return kKitOk;
}

bool SdlBackend::OpenAcceleratedRenderer() {
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ != nullptr && !RendersInSoftware(renderer_)) {
    screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, kScreenHeight);
  }
  if (screen_ == nullptr || SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight) != 0) {
    if (screen_ != nullptr) SDL_DestroyTexture(screen_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    screen_ = nullptr;
    renderer_ = nullptr;
    return false;
  }
  return true;
}

void SdlBackend::Close() {
  if (!videoStarted_) {
    return;
  }
  if (arrowCursor_ != nullptr) SDL_FreeCursor(arrowCursor_);
  if (waitCursor_ != nullptr) SDL_FreeCursor(waitCursor_);
  if (screen_ != nullptr) SDL_DestroyTexture(screen_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  arrowCursor_ = waitCursor_ = nullptr;
  shownSurface_ = nullptr;
  screen_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

void SdlBackend::PumpEvents(KitEventSink& sink) {
  if (!videoStarted_) {
    return;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        sink.OnBackendQuit();
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            sink.OnBackendActivate(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            sink.OnBackendActivate(false);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            sink.OnBackendQuit();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            needsDrawing_ = true;
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const int32_t key = VirtualKeyFor(event.key.keysym.sym);
        if (key == 0 || event.key.repeat != 0) {
          break;
        }
        if (event.type == SDL_KEYDOWN) {
          sink.OnBackendKeyDown(key);
        } else {
          sink.OnBackendKeyUp(key);
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
          stylusHeld_ = true;
          ToScreen(event.button.x, event.button.y);
          sink.OnBackendStylusDown(event.button.x, event.button.y);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && stylusHeld_) {
          stylusHeld_ = false;
          ToScreen(event.button.x, event.button.y);
          sink.OnBackendStylusUp(event.button.x, event.button.y);
        }
        break;
      case SDL_MOUSEMOTION:
        if (stylusHeld_) {
          ToScreen(event.motion.x, event.motion.y);
          sink.OnBackendStylusMove(event.motion.x, event.motion.y);
        }
        break;
      default:
        break;
    }
  }
  // A window resized or uncovered shows its frame again at once, frames or not.
  if (needsDrawing_ && window_ != nullptr) Draw();
}

void SdlBackend::ToScreen(int32_t& x, int32_t& y) const {
  // The renderer scales mouse events to its logical size already.
  if (renderer_ == nullptr) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const ScreenViewport viewport = FitScreen(width, height);
    if (viewport.width > 0 && viewport.height > 0) {
      x = static_cast<int32_t>(int64_t{x - viewport.x} * kScreenWidth / viewport.width);
      y = static_cast<int32_t>(int64_t{y - viewport.y} * kScreenHeight / viewport.height);
    }
  }
  x = ClampX(x);
  y = ClampY(y);
}

void SdlBackend::WaitForEvents(uint32_t milliseconds) {
  if (canWaitForEvents_) {
    SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
  } else {
    SDL_Delay(milliseconds);
  }
}

void SdlBackend::Present(const KitSurface& backBuffer, int32_t orientation) {
  if (window_ == nullptr) {
    return;
  }
  const std::span<const uint16_t> pixels = backBuffer.Pixels();
  const bool whole = backBuffer.HasPixels() && backBuffer.GetWidth() == kScreenWidth &&
                     backBuffer.GetHeight() == kScreenHeight;
  const uint64_t hash = whole ? HashFrame(pixels) : 0;
  // A standing picture is not painted again.
  const bool standing = !needsDrawing_ && orientation == lastOrientation_ &&
                        (!whole || (shownSurface_ != nullptr && hash == shownHash_));
  // An equal frame in another surface is the one to paint from from now on.
  if (whole) {
    shownSurface_ = &backBuffer;
    shownHash_ = hash;
  }
  if (standing) return;
  lastOrientation_ = orientation;
  Draw();
}

std::span<const uint16_t> SdlBackend::ShownFrame() const {
  if (shownSurface_ == nullptr || !shownSurface_->HasPixels() || shownSurface_->GetWidth() != kScreenWidth ||
      shownSurface_->GetHeight() != kScreenHeight) {
    return {};
  }
  return shownSurface_->Pixels();
}

void SdlBackend::Draw() {
  needsDrawing_ = false;
  if (renderer_ != nullptr) {
    DrawWithRenderer();
    SDL_RenderPresent(renderer_);
  } else {
    DrawIntoWindow();
    SDL_UpdateWindowSurface(window_);
  }
}

void SdlBackend::DrawWithRenderer() {
  const std::span<const uint16_t> shownFrame = ShownFrame();
  if (!shownFrame.empty()) {
    SDL_UpdateTexture(screen_, nullptr, shownFrame.data(), kScreenWidth * static_cast<int>(sizeof(uint16_t)));
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (shownFrame.empty()) return;
  const double angle = lastOrientation_ == orientation::kTurned180 ? 180.0 : 0.0;
  SDL_RenderCopyEx(renderer_, screen_, nullptr, nullptr, angle, nullptr, SDL_FLIP_NONE);
}

void SdlBackend::DrawIntoWindow() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || SDL_LockSurface(surface) != 0) return;
  const SDL_PixelFormat& format = *surface->format;
  const WindowPixels window{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
                            format.BytesPerPixel, format.Rmask, format.Gmask, format.Bmask, format.Amask};
  const std::span<const uint16_t> shownFrame = ShownFrame();
  if (shownFrame.empty() || !ScreenPainter::CanPaint(window)) {
    for (int32_t y = 0; y < surface->h; ++y) {
      std::memset(window.pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch, 0,
                  static_cast<std::size_t>(surface->w) * format.BytesPerPixel);
    }
  }
  if (!shownFrame.empty() && ScreenPainter::CanPaint(window)) {
    painter_.Paint(shownFrame, window, lastOrientation_ == orientation::kTurned180);
  } else if (!shownFrame.empty()) {
    // A window of another format: painted in ARGB8888, then converted by SDL.
    std::vector<uint32_t> wide(static_cast<std::size_t>(surface->w) * surface->h);
    const WindowPixels argb{reinterpret_cast<uint8_t*>(wide.data()), surface->w * 4, surface->w, surface->h};
    painter_.Paint(shownFrame, argb, lastOrientation_ == orientation::kTurned180);
    SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_ARGB8888, wide.data(), surface->w * 4,
                      format.format, surface->pixels, surface->pitch);
  }
  SDL_UnlockSurface(surface);
}

bool SdlBackend::ReadWindowPixels(std::vector<uint32_t>& pixels, int32_t& width,
                                  int32_t& height) {
  if (window_ == nullptr) return false;
  if (renderer_ != nullptr) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    DrawWithRenderer();
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                width * static_cast<int>(sizeof(uint32_t))) == 0;
  }
  DrawIntoWindow();
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return false;
  width = surface->w;
  height = surface->h;
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  return SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                           SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * static_cast<int>(sizeof(uint32_t))) == 0;
}

uint32_t SdlBackend::WindowId() const {
  return window_ != nullptr ? SDL_GetWindowID(window_) : 0;
}

void SdlBackend::BringToFront() {
  if (window_ == nullptr) {
    return;
  }
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) {
    SDL_RestoreWindow(window_);
  }
  SDL_RaiseWindow(window_);
}

SDL_Cursor* SdlBackend::CursorShape(KitCursor cursor) {
  SDL_Cursor*& slot = cursor == KitCursor::kWait ? waitCursor_ : arrowCursor_;
  if (slot == nullptr) {
    slot = cursor == KitCursor::kWait ? MakeHourglassCursor()
                                      : SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  }
  return slot;
}

void SdlBackend::SetCursor(KitCursor cursor) {
  if (!videoStarted_) {
    return;
  }
  if (cursor == KitCursor::kHidden) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  if (SDL_Cursor* shape = CursorShape(cursor)) {
    SDL_SetCursor(shape);
  }
  SDL_ShowCursor(SDL_ENABLE);
}

void SdlBackend::ShowErrorBox(std::u16string_view text) {
  const std::string message = platform::Utf16ToUtf8(text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.c_str(), window_);
}
