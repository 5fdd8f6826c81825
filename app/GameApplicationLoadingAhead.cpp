/*
 * Decodes the loading picture on a worker thread; Take and the destructor both join it first, so
 * read_ and picture_ are shared without a lock.
 */
#include "app/GameApplicationLoadingAhead.h"

#include "kit/KitArchive.h"

LoadingPictureAhead::~LoadingPictureAhead() {
  // Destroying a std::thread that is still joinable would terminate the program.
  if (reader_.joinable()) reader_.join();
}

void LoadingPictureAhead::Start() {
  if (started_) return;
  started_ = true;
  reader_ = std::thread([this] {
    KitArchive pack;
    read_ = pack.Open(u"gfx.dat") == kKitOk &&
            picture_.CreateFromArchive(surface_option::kNone, pack, kLoadingPicturePath) == kKitOk;
  });
}

bool LoadingPictureAhead::Take(KitSurface& target) {
  if (reader_.joinable()) reader_.join();
  if (!read_) return false;
  read_ = false;
  target.TakePixels(picture_);
  return true;
}
