#pragma once
// The loading picture, read on a thread of its own while the window opens,
// so that the first loading frame does not wait for its decode. The thread
// opens the pack for itself and touches nothing else; the picture it gives is
// the one a read through the graphics pack gives.
#include <string_view>
#include <thread>

#include "kit/KitSurface.h"

inline constexpr std::u16string_view kLoadingPicturePath = u"/Data/loading.png";

class LoadingPictureAhead {
 public:
  LoadingPictureAhead() = default;
  ~LoadingPictureAhead();
  LoadingPictureAhead(const LoadingPictureAhead&) = delete;
  LoadingPictureAhead& operator=(const LoadingPictureAhead&) = delete;

  // Starts the read from "gfx.dat"; a second call does nothing.
  void Start();
  // Waits for the read. True when it gave the picture, which then moves into
  // target; false when it was not started or the picture could not be read.
  bool Take(KitSurface& target);

 private:
  std::thread reader_;
  bool started_ = false;
  KitSurface picture_{nullptr};
  bool read_ = false;
};
