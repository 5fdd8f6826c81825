// Loaded into the game with LD_PRELOAD by startup_time.sh: prints, in
// milliseconds since the launcher started the process, when the window is
// open and when each new picture reaches it (an unchanged frame is not
// presented again), and ends the process once the wanted picture is shown.
// The first picture is the empty window, the second the loading picture, the
// third the first menu frame. With STARTUP_MARKS set it also tells when the
// probe was loaded (the libraries' set-up before main is done by then),
// when each SDL subsystem's start began and ended, and when each update of
// the window's pixels began and ended.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double MillisecondsSinceStart() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* start = std::getenv("STARTUP_NS");
  const long long startNs = start != nullptr ? std::atoll(start) : 0;
  return static_cast<double>(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec -
                             startNs) /
         1e6;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool MarksWanted() { return std::getenv("STARTUP_MARKS") != nullptr; }

__attribute__((constructor)) void OnLoaded() {
  if (MarksWanted() && std::getenv("STARTUP_NS") != nullptr) {
    std::fprintf(stderr, "mark loaded %.1f\n", MillisecondsSinceStart());
  }
}

int pictures = 0;
uint64_t lastPicture = 0;

// A sampled hash of the window's pixels tells a new picture from a repeat.
void Presented(SDL_Window* window) {
  uint64_t hash = 1469598103934665603ULL;
  if (SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
      surface != nullptr && surface->pixels != nullptr) {
    const auto* bytes = static_cast<const unsigned char*>(surface->pixels);
    const long size = static_cast<long>(surface->pitch) * surface->h;
    for (long i = 0; i < size; i += 7) hash = (hash ^ bytes[i]) * 1099511628211ULL;
  }
  if (hash == lastPicture && pictures > 0) return;
  lastPicture = hash;
  ++pictures;
  std::fprintf(stderr, "picture %d %.1f\n", pictures, MillisecondsSinceStart());
  const char* wanted = std::getenv("STARTUP_PICTURES");
  if (pictures >= (wanted != nullptr ? std::atoi(wanted) : 3)) _exit(0);
}

}  // namespace

extern "C" {

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  static const auto real = Next<SDL_Window* (*)(const char*, int, int, int, int, Uint32)>(
      "SDL_CreateWindow");
  SDL_Window* window = real(title, x, y, w, h, flags);
  std::fprintf(stderr, "window %.1f\n", MillisecondsSinceStart());
  return window;
}

int SDL_InitSubSystem(Uint32 flags) {
  static const auto real = Next<int (*)(Uint32)>("SDL_InitSubSystem");
  if (MarksWanted()) std::fprintf(stderr, "mark init-%x-begin %.1f\n", flags, MillisecondsSinceStart());
  const int result = real(flags);
  if (MarksWanted()) std::fprintf(stderr, "mark init-%x-end %.1f\n", flags, MillisecondsSinceStart());
  return result;
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static const auto real = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  if (MarksWanted()) std::fprintf(stderr, "mark update-begin %.1f\n", MillisecondsSinceStart());
  const int result = real(window);
  if (MarksWanted()) std::fprintf(stderr, "mark update-end %.1f\n", MillisecondsSinceStart());
  Presented(window);
  return result;
}

// With a renderer the pixels are not read back; every present counts.
void SDL_RenderPresent(SDL_Renderer* renderer) {
  static const auto real = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  real(renderer);
  lastPicture = 0;
  Presented(nullptr);
}

}  // extern "C"
