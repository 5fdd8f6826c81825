#pragma once

// The display device that owns every surface and font made for it. Surfaces
// here are plain memory and never get lost, so the device carries no state of
// its own; it is the owner argument that the game hands around.
class KitDevice {
 public:
  KitDevice() = default;
  KitDevice(const KitDevice&) = delete;
  KitDevice& operator=(const KitDevice&) = delete;
};
