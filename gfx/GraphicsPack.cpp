/*
 * Loads, crops and mirrors pictures from an archive or from memory and keeps them in a fixed-size
 * cache that owns the surfaces it hands out. A request first looks for its key (name, mask,
 * mirrored, rectangle) through TakeEntry, and only a newly added entry is decoded or blitted into.
 * Two single-slot memories save repeated decoding: packDecode_ holds the last temporary picture
 * from the archive, and pendingMask_ the mask decoded along with a colour picture from memory.
 * Init supplies the device and OpenArchive the pack before archive loads. Pointers handed out last
 * until Clear, Release or RemoveByName drops their entry.
 */
#include "gfx/GraphicsPack.h"

#include <algorithm>
#include <utility>

#include "kit/Crc32.h"

namespace {

constexpr int32_t kFailed = 1;

// A null request matches only an entry held without a rectangle, so a whole picture and a cut
// under the same name stay separate entries.
bool SameRect(const std::optional<KitRect>& held, const KitRect* asked) {
  if (asked == nullptr) return !held.has_value();
  return held.has_value() && *held == *asked;
}

uint32_t MaskOption(int32_t mask) {
  return mask != 0 ? surface_option::kAlphaMask : surface_option::kNone;
}

uint32_t MirrorFlag(int32_t mirrored) {
  return mirrored != 0 ? blit_flag::kMirrorLeftRight : blit_flag::kNone;
}

}  // namespace

GraphicsPack::GraphicsPack() = default;

GraphicsPack::~GraphicsPack() = default;

// Clears the cache after taking the device, so surfaces made for an earlier device are not served
// again.
int32_t GraphicsPack::Init(KitDevice* device) {
  device_ = device;
  Clear();
  return 0;
}

// The recent decodes are keyed by path and not by archive, so they must go before another pack
// opens. Cached entries stay and are still found by name.
int32_t GraphicsPack::OpenArchive(std::u16string_view name) {
  ForgetRecentDecodes();
  return archive_.Open(name);
}

void GraphicsPack::ForgetRecentDecodes() {
  packDecode_ = PackDecode{};
  pendingMask_ = PendingMask{};
}

int32_t GraphicsPack::Release() {
  Clear();
  archive_.Close();
  return 0;
}

// Masks and mirroring are compared as plain numbers, so callers must keep to 0 and 1 for equal
// requests to meet. Slots from count_ on are not searched.
KitSurface* GraphicsPack::FindSurface(std::u16string_view name, int32_t mask, int32_t mirrored,
                                      const KitRect* rect) const {
  for (int32_t i = 0; i < count_; ++i) {
    const CachedSurface& entry = entries_[i];
    if (entry.name == name && entry.mask == mask && entry.mirrored == mirrored &&
        SameRect(entry.rect, rect)) {
      return entry.surface.get();
    }
  }
  return nullptr;
}

// Points out at a surface in all three outcomes, but only kAdded asks the caller to fill it. The
// entry is counted at once, before it has pixels, and later requests are matched by key alone.
GraphicsPack::Slot GraphicsPack::TakeEntry(KitSurface*& out, std::u16string_view name, int32_t mask,
                                           int32_t mirrored, const KitRect* rect) {
  if (KitSurface* found = FindSurface(name, mask, mirrored, rect); found != nullptr) {
    out = found;
    return Slot::kFound;
  }
  if (count_ >= kCapacity) {
    // A full cache still gives the caller a non-null pointer, to the one surface that all such
    // requests share; the loaders then report kFailed.
    out = &overflow_;
    return Slot::kFull;
  }
  CachedSurface& entry = entries_[count_];
  // The surface lives on the heap, so the pointer given out stays valid when RemoveByName moves
  // the entry to another slot.
  entry.surface = std::make_unique<KitSurface>(device_);
  entry.name = name;
  entry.mask = mask;
  entry.mirrored = mirrored;
  // The rectangle is copied because the pointer often leads to a parameter of the calling loader,
  // which ends with that call.
  entry.rect = rect != nullptr ? std::optional<KitRect>(*rect) : std::nullopt;
  out = entry.surface.get();
  ++count_;
  return Slot::kAdded;
}

// An empty path fails before out is touched; a cached picture returns 0 without any decoding.
int32_t GraphicsPack::LoadImage(KitSurface*& out, std::u16string_view path) {
  if (path.empty()) return kFailed;
  if (const Slot slot = TakeEntry(out, path, 0, 0, nullptr); slot != Slot::kAdded) {
    return slot == Slot::kFound ? 0 : kFailed;
  }
  // Frees the remembered pictures before decoding, so they do not take up memory beside the new
  // one.
  ForgetRecentDecodes();
  return out->CreateFromArchive(surface_option::kNone, archive_, path);
}

int32_t GraphicsPack::LoadImageMask(KitSurface*& out, std::u16string_view path) {
  if (path.empty()) return kFailed;
  if (const Slot slot = TakeEntry(out, path, 1, 0, nullptr); slot != Slot::kAdded) {
    return slot == Slot::kFound ? 0 : kFailed;
  }
  ForgetRecentDecodes();
  return out->CreateFromArchive(surface_option::kAlphaMask, archive_, path);
}

int32_t GraphicsPack::LoadImageMirrored(KitSurface*& out, std::u16string_view path) {
  return LoadThroughTemporary(out, path, 0, 1, nullptr);
}

int32_t GraphicsPack::LoadImageMaskMirrored(KitSurface*& out, std::u16string_view path) {
  return LoadThroughTemporary(out, path, 1, 1, nullptr);
}

int32_t GraphicsPack::LoadImageMaskRect(KitSurface*& out, std::u16string_view path, KitRect rect) {
  return LoadThroughTemporary(out, path, 1, 0, &rect);
}

int32_t GraphicsPack::LoadImageMaskRectMirrored(KitSurface*& out, std::u16string_view path,
                                                KitRect rect) {
  return LoadThroughTemporary(out, path, 1, 1, &rect);
}

// Serves the loads that need a blit after decoding, for a flip or a cut: the image is decoded to a
// temporary picture and copied into the cache entry.
int32_t GraphicsPack::LoadThroughTemporary(KitSurface*& out, std::u16string_view path, int32_t mask,
                                           int32_t mirrored, const KitRect* rect) {
  if (path.empty()) return kFailed;
  if (const Slot slot = TakeEntry(out, path, mask, mirrored, rect); slot != Slot::kAdded) {
    return slot == Slot::kFound ? 0 : kFailed;
  }
  // Only the pending mask is dropped here; packDecode_ stays, since DecodeFromPack may reuse it
  // for this very path.
  pendingMask_ = PendingMask{};
  // A rectangle's mask is read from the image's grey colour, a whole image's
  // from its alpha channel.
  const uint32_t loadOption = rect == nullptr ? MaskOption(mask) : surface_option::kNone;
  return CopyFromPack(*out, path, loadOption, MaskOption(mask), rect, MirrorFlag(mirrored));
}

int32_t GraphicsPack::CopyFromPack(KitSurface& target, std::u16string_view path,
                                   uint32_t loadOption, uint32_t createOption, const KitRect* rect,
                                   uint32_t blitFlags) {
  const KitSurface* temporary = DecodeFromPack(path, loadOption);
  if (temporary == nullptr) return kFailed;
  // Without a rectangle the whole picture is copied. The target takes the size of the area: {10,
  // 20, 42, 52} gives a 32 x 32 surface.
  const KitRect from =
      rect != nullptr ? *rect : KitRect{0, 0, temporary->GetWidth(), temporary->GetHeight()};
  target.Create(createOption, from.Width(), from.Height());
  target.StretchBlit(nullptr, temporary, &from, blitFlags);
  return 0;
}

// Remembers one picture by path and option, so several cuts taken in a row from one sheet decode
// it once. The returned pointer belongs to packDecode_ and lasts until that is replaced or
// forgotten; null means the decode failed.
const KitSurface* GraphicsPack::DecodeFromPack(std::u16string_view path, uint32_t option) {
  if (packDecode_.picture != nullptr && packDecode_.path == path && packDecode_.option == option) {
    return packDecode_.picture.get();
  }
  // The old picture is freed first, so two are never held here; after a failure the slot stays
  // empty and the next call decodes again.
  packDecode_ = PackDecode{};
  auto picture = std::make_unique<KitSurface>(device_);
  if (picture->CreateFromArchive(option, archive_, path) != kKitOk) return nullptr;
  packDecode_ = PackDecode{std::u16string(path), option, std::move(picture)};
  return packDecode_.picture.get();
}

int32_t GraphicsPack::LoadImageFromMemory(KitSurface*& out, std::span<const uint8_t> bytes,
                                          std::u16string_view name) {
  return LoadFromMemory(out, bytes, name, 0, true);
}

int32_t GraphicsPack::LoadImageFromMemoryWithoutMask(KitSurface*& out,
                                                     std::span<const uint8_t> bytes,
                                                     std::u16string_view name) {
  return LoadFromMemory(out, bytes, name, 0, false);
}

int32_t GraphicsPack::LoadImageMaskFromMemory(KitSurface*& out, std::span<const uint8_t> bytes,
                                              std::u16string_view name) {
  return LoadFromMemory(out, bytes, name, 1, false);
}

// A colour load with maskFollows decodes colour and mask together and parks the mask in
// pendingMask_. A mask load straight after it, with the same name and bytes, takes the parked
// pixels instead of decoding again.
int32_t GraphicsPack::LoadFromMemory(KitSurface*& out, std::span<const uint8_t> bytes,
                                     std::u16string_view name, int32_t mask, bool maskFollows) {
  // Only a mask load takes the pending mask; any other load frees it before
  // decoding, so two pictures' masks are never held at once.
  PendingMask pending = mask != 0 ? std::move(pendingMask_) : PendingMask{};
  // Moving out empties only the owned members, so this reset clears the plain ones too. The local
  // copy frees an unused mask on every return below.
  pendingMask_ = PendingMask{};
  if (bytes.empty() || name.empty()) return kFailed;
  if (const Slot slot = TakeEntry(out, name, mask, 0, nullptr); slot != Slot::kAdded) {
    return slot == Slot::kFound ? 0 : kFailed;
  }
  packDecode_ = PackDecode{};
  KitResult result = kKitOk;
  if (mask != 0) {
    // The same picture under the same name was just decoded with its colour.
    if (pending.mask != nullptr && pending.name == name && pending.data == bytes.data() &&
        pending.size == bytes.size() && pending.crc == image_codec::Crc32(0, bytes)) {
      out->TakePixels(*pending.mask);
    } else {
      result = out->CreateFromMemory(surface_option::kAlphaMask, bytes);
    }
  } else if (!maskFollows) {
    result = out->CreateFromMemory(surface_option::kNone, bytes);
  } else {
    auto decodedMask = std::make_unique<KitSurface>(device_);
    result = out->CreatePairFromMemory(bytes, *decodedMask);
    if (result == kKitOk) {
      // Parked only after a successful decode. The data address serves for comparison and is not
      // read through later, so the caller may free the bytes.
      pendingMask_ = PendingMask{std::u16string(name), bytes.data(), bytes.size(),
                                 image_codec::Crc32(0, bytes), std::move(decodedMask)};
    }
  }
  if (result == kKitOk) ShareWithEqualPicture(*out);
  return result;
}

namespace {

// A few pixels spread over the picture: pictures that differ mostly differ
// in one of them, so the full comparison runs on pictures that match.
template <class Pixel>
bool SamplesMatch(std::span<const Pixel> first, std::span<const Pixel> second) {
  // Both spans must be of equal length and not empty, since second is indexed by first's size and
  // back() needs an element.
  constexpr std::size_t kSamples = 61;
  // A 640 x 480 picture has 307200 pixels, so the step is 307200 / 61 = 5036. With fewer than 61
  // pixels the division gives 0, and the minimum of 1 compares them all and keeps the loop moving.
  const std::size_t step = std::max<std::size_t>(1, first.size() / kSamples);
  for (std::size_t i = 0; i < first.size(); i += step) {
    if (first[i] != second[i]) return false;
  }
  return first.back() == second.back();
}

// Of two surfaces of one size and form.
bool SamplesMatch(const KitSurface& a, const KitSurface& b) {
  // Asking one surface for its form is enough, because the caller has already matched the two.
  return a.IsAlphaMask() ? SamplesMatch(a.Greys(), b.Greys()) : SamplesMatch(a.Pixels(), b.Pixels());
}

}  // namespace

// Looks for a cached picture with the same pixels under any key. The samples only rule candidates
// out; ShareEqualPixels has the last word, and the search goes on when it refuses.
void GraphicsPack::ShareWithEqualPicture(KitSurface& fresh) {
  const KitSurface& picture = fresh;
  for (int32_t i = 0; i < count_; ++i) {
    KitSurface& held = *entries_[i].surface;
    // The fresh surface is already in the cache, so it must skip itself. Size and form are tested
    // ahead of the samples, which rely on spans of equal length.
    if (&held == &fresh || held.GetWidth() != picture.GetWidth() ||
        held.GetHeight() != picture.GetHeight() || held.IsAlphaMask() != picture.IsAlphaMask() ||
        !held.HasPixels() || !SamplesMatch(held, picture)) {
      continue;
    }
    if (fresh.ShareEqualPixels(held)) return;
  }
}

int32_t GraphicsPack::CropSurface(KitSurface*& out, const KitSurface* source,
                                  std::u16string_view name, KitRect rect) {
  return Crop(out, source, name, rect, 0, 0);
}

int32_t GraphicsPack::CropSurfaceMask(KitSurface*& out, const KitSurface* source,
                                      std::u16string_view name, KitRect rect) {
  return Crop(out, source, name, rect, 1, 0);
}

int32_t GraphicsPack::CropSurfaceMaskMirrored(KitSurface*& out, const KitSurface* source,
                                              std::u16string_view name, KitRect rect) {
  return Crop(out, source, name, rect, 1, 1);
}

// The name is the cache key of the cut, not a path to load, and the rectangle is part of that key:
// two cuts of one sheet may share a name.
int32_t GraphicsPack::Crop(KitSurface*& out, const KitSurface* source, std::u16string_view name,
                           KitRect rect, int32_t mask, int32_t mirrored) {
  // A cut follows the load of its sheet, whose mask nobody asks for then.
  pendingMask_ = PendingMask{};
  if (source == nullptr || name.empty()) return kFailed;
  if (const Slot slot = TakeEntry(out, name, mask, mirrored, &rect); slot != Slot::kAdded) {
    return slot == Slot::kFound ? 0 : kFailed;
  }
  out->Create(MaskOption(mask), rect.Width(), rect.Height());
  out->StretchBlit(nullptr, source, &rect, MirrorFlag(mirrored));
  return 0;
}

int32_t GraphicsPack::LoadImagePair(std::span<KitSurface*, 2> pair, std::u16string_view path) {
  // Both forms new: one decode fills both, exactly as the two loads would.
  if (path.empty() || FindSurface(path, 0, 0, nullptr) != nullptr ||
      FindSurface(path, 1, 0, nullptr) != nullptr) {
    if (const int32_t result = LoadImage(pair[0], path); result != 0) return result;
    return LoadImageMask(pair[1], path);
  }
  // Both lookups above missed, so the only way not to be added here is a full cache.
  if (const Slot slot = TakeEntry(pair[0], path, 0, 0, nullptr); slot != Slot::kAdded) return kFailed;
  ForgetRecentDecodes();
  // The mask is decoded into a local surface, so its cache entry is made only once the decode has
  // succeeded.
  KitSurface mask(device_);
  if (const KitResult result = pair[0]->CreatePairFromArchive(archive_, path, mask);
      result != kKitOk) {
    return result;
  }
  // With a single free slot the colour picture takes it and this call finds the cache full: the
  // colour stays cached, but the pair is reported as failed.
  if (const Slot slot = TakeEntry(pair[1], path, 1, 0, nullptr); slot != Slot::kAdded) return kFailed;
  pair[1]->TakePixels(mask);
  return 0;
}

int32_t GraphicsPack::LoadImagePairMirrored(std::span<KitSurface*, 2> pair,
                                            std::u16string_view path) {
  // The two loads use different decode options, so the remembered picture of the first does not
  // serve the second and the image is decoded twice.
  if (const int32_t result = LoadImageMirrored(pair[0], path); result != 0) return result;
  return LoadImageMaskMirrored(pair[1], path);
}

int32_t GraphicsPack::TileSurface(KitSurface* destination, const KitSurface* source) {
  if (destination == nullptr || source == nullptr) return kFailed;
  const int32_t sw = source->GetWidth();
  const int32_t sh = source->GetHeight();
  // Rejects an empty source before its size is used as a divisor.
  if (sw <= 0 || sh <= 0) return kFailed;
  const int32_t dw = destination->GetWidth();
  const int32_t dh = destination->GetHeight();
  // One step beyond the whole tiles covers the remainder: 480 rows with 200-row tiles give heights
  // 200, 200 and 80. When the tiles fit exactly, as in 400 rows, the last height is 0.
  for (int32_t i = 0; i <= dh / sh; ++i) {
    const int32_t h = (i + 1) * sh > dh ? dh - i * sh : sh;
    for (int32_t j = 0; j <= dw / sw; ++j) {
      const int32_t w = (j + 1) * sw > dw ? dw - j * sw : sw;
      const KitRect tile{0, 0, w, h};
      destination->Blit(j * sw, i * sh, source, &tile, blit_flag::kNone);
    }
  }
  return 0;
}

// Frees all cached surfaces, so pointers handed out earlier for them must no longer be used.
void GraphicsPack::Clear() {
  ForgetRecentDecodes();
  for (CachedSurface& entry : entries_) entry = CachedSurface{};
  count_ = 0;
}

// Removes all forms of the name: colour, mask, mirrored and each rectangle. The order of the
// remaining entries may change, but their surfaces stay where they are.
void GraphicsPack::RemoveByName(std::u16string_view name) {
  ForgetRecentDecodes();
  if (name.empty()) return;
  int32_t i = 0;
  // The last entry fills each hole and is tested again in its new slot.
  while (i < count_) {
    if (entries_[i].name != name) {
      ++i;
      continue;
    }
    // Removing A from A, B, A, C moves C to the front, giving C, B, A; the last A then goes
    // without a move, leaving C, B.
    --count_;
    if (i != count_) {
      entries_[i] = std::move(entries_[count_]);
    }
    // Clears what the move left behind, so slots from count_ on hold no stale name or surface.
    entries_[count_] = CachedSurface{};
  }
}
