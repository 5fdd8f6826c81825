#pragma once
// What the menus ask of the application: sounds, music, the deferred match
// start and display turn, and quitting. GameApplication implements it, so the
// menus are built and tested without the application object.
#include <cstdint>

class ApplicationServices {
 public:
  virtual ~ApplicationServices() = default;

  virtual void SetMusicVolume(int32_t step) = 0;
  virtual void SetEffectsVolume(int32_t step) = 0;
  virtual void StartMusic() = 0;
  virtual void StopMusic() = 0;
  virtual void PlayClickSound() = 0;
  virtual void PlayStepSound() = 0;
  // humanSide 0: the human team plays on the left.
  virtual void RequestMatchStart(int32_t humanSide, int32_t championship) = 0;
  virtual void RequestScreenOrientation(int32_t option) = 0;
  virtual void SetScreenOrientation(int32_t option) = 0;
  virtual void Quit() = 0;
};
