#include "kit/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "kit/KeyList.h"
#include "kit/KitSurface.h"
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

// The renderer already scales mouse events to the logical screen; points in
// the bars beside the picture are pulled onto its edge.
int32_t ClampX(int32_t x) { return std::clamp(x, 0, kScreenWidth - 1); }
int32_t ClampY(int32_t y) { return std::clamp(y, 0, kScreenHeight - 1); }

}  // namespace

SdlBackend::~SdlBackend() { Close(); }

KitResult SdlBackend::Open(const AppConfig& config) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return kKitErrDisplay;
  }
  videoStarted_ = true;
  const std::string title = platform::Utf16ToUtf8(config.windowTitle);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth, kScreenHeight, SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (renderer_ != nullptr) {
    screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, kScreenHeight);
  }
  if (screen_ == nullptr || SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight) != 0) {
    Close();
    return kKitErrDisplay;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  stylusHeld_ = false;
  return kKitOk;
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
          sink.OnBackendStylusDown(ClampX(event.button.x), ClampY(event.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && stylusHeld_) {
          stylusHeld_ = false;
          sink.OnBackendStylusUp(ClampX(event.button.x), ClampY(event.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (stylusHeld_) {
          sink.OnBackendStylusMove(ClampX(event.motion.x), ClampY(event.motion.y));
        }
        break;
      default:
        break;
    }
  }
}

void SdlBackend::WaitForEvents(uint32_t milliseconds) {
  SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
}

void SdlBackend::Present(const KitSurface& backBuffer, int32_t orientation) {
  if (renderer_ == nullptr) {
    return;
  }
  lastOrientation_ = orientation;
  if (backBuffer.HasPixels() && backBuffer.GetWidth() == kScreenWidth &&
      backBuffer.GetHeight() == kScreenHeight) {
    SDL_UpdateTexture(screen_, nullptr, backBuffer.Pixels().data(),
                      kScreenWidth * static_cast<int>(sizeof(uint16_t)));
  }
  Draw();
  SDL_RenderPresent(renderer_);
}

void SdlBackend::Draw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const double angle = lastOrientation_ == orientation::kTurned180 ? 180.0 : 0.0;
  SDL_RenderCopyEx(renderer_, screen_, nullptr, nullptr, angle, nullptr, SDL_FLIP_NONE);
}

bool SdlBackend::ReadWindowPixels(std::vector<uint32_t>& pixels, int32_t& width,
                                  int32_t& height) {
  if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 ||
      width <= 0 || height <= 0) {
    return false;
  }
  Draw();
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                              width * static_cast<int>(sizeof(uint32_t))) == 0;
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

SDL_Cursor* SdlBackend::SystemCursor(KitCursor cursor) {
  SDL_Cursor*& slot = cursor == KitCursor::kWait ? waitCursor_ : arrowCursor_;
  if (slot == nullptr) {
    slot = SDL_CreateSystemCursor(cursor == KitCursor::kWait ? SDL_SYSTEM_CURSOR_WAIT
                                                             : SDL_SYSTEM_CURSOR_ARROW);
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
  if (SDL_Cursor* shape = SystemCursor(cursor)) {
    SDL_SetCursor(shape);
  }
  SDL_ShowCursor(SDL_ENABLE);
}

void SdlBackend::ShowErrorBox(std::u16string_view text) {
  const std::string message = platform::Utf16ToUtf8(text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.c_str(), window_);
}
