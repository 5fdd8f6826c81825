#pragma once
// The program's one store of pictures: named surfaces loaded from the pack,
// decoded from memory or cut from other surfaces, each in the form asked for
// (colour or mask, mirrored or not, whole or a rectangle). A name and form is
// loaded once; every later request returns the same surface. Also draws and
// measures text with the menus' glyph fonts.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/KitArchive.h"
#include "kit/KitDevice.h"
#include "kit/KitRect.h"
#include "kit/KitSurface.h"

struct GlyphFont;

struct CachedSurface {
  std::unique_ptr<KitSurface> surface;  // null in an empty entry
  std::u16string name;
  int32_t mask = 0;
  int32_t mirrored = 0;
  std::optional<KitRect> rect;  // none: the whole image
};

class GraphicsPack {
 public:
  static constexpr int32_t kCapacity = 1024;

  GraphicsPack();
  ~GraphicsPack();
  GraphicsPack(const GraphicsPack&) = delete;
  GraphicsPack& operator=(const GraphicsPack&) = delete;

  // Keeps the device for every surface made later and empties the cache.
  int32_t Init(KitDevice* device);
  int32_t OpenArchive(std::u16string_view name);
  KitArchive& GetArchive() { return archive_; }
  // Empties the cache and closes the pack; 0 whatever the close reports.
  int32_t Release();

  // The surface cached under exactly this key, or null.
  KitSurface* FindSurface(std::u16string_view name, int32_t mask, int32_t mirrored,
                          const KitRect* rect) const;

  // The loads. Each returns 1 for a missing source (an empty name or no bytes,
  // a null surface) and caches nothing; a cached key hands back its surface
  // with 0; otherwise the entry is made before loading, so a load that fails
  // stays cached as a surface without pixels, which later requests get with 0.
  // When the cache is full, out receives a surface without pixels and the
  // result is 1.
  int32_t LoadImage(KitSurface*& out, std::u16string_view path);
  int32_t LoadImageMask(KitSurface*& out, std::u16string_view path);
  int32_t LoadImageMirrored(KitSurface*& out, std::u16string_view path);
  int32_t LoadImageMaskMirrored(KitSurface*& out, std::u16string_view path);
  // The mask of a rectangle comes from the image's colour, not its alpha.
  int32_t LoadImageMaskRect(KitSurface*& out, std::u16string_view path, KitRect rect);
  int32_t LoadImageMaskRectMirrored(KitSurface*& out, std::u16string_view path, KitRect rect);
  int32_t LoadImageFromMemory(KitSurface*& out, std::span<const uint8_t> bytes,
                              std::u16string_view name);
  int32_t LoadImageMaskFromMemory(KitSurface*& out, std::span<const uint8_t> bytes,
                                  std::u16string_view name);
  // LoadImageFromMemory for a picture whose mask is not asked for next: the
  // same entry, without a mask decoded along with it.
  int32_t LoadImageFromMemoryWithoutMask(KitSurface*& out, std::span<const uint8_t> bytes,
                                         std::u16string_view name);
  int32_t CropSurface(KitSurface*& out, const KitSurface* source, std::u16string_view name,
                      KitRect rect);
  int32_t CropSurfaceMask(KitSurface*& out, const KitSurface* source, std::u16string_view name,
                          KitRect rect);
  int32_t CropSurfaceMaskMirrored(KitSurface*& out, const KitSurface* source,
                                  std::u16string_view name, KitRect rect);

  // Colour into pair[0], then mask into pair[1]; a failure of the first is
  // returned without the second.
  int32_t LoadImagePair(std::span<KitSurface*, 2> pair, std::u16string_view path);
  int32_t LoadImagePairMirrored(std::span<KitSurface*, 2> pair, std::u16string_view path);

  // Covers the destination with copies of the source from (0, 0), the last
  // column and row cut to fit. 1 for a missing surface or an empty source.
  static int32_t TileSurface(KitSurface* destination, const KitSurface* source);

  // Deletes every cached surface; the pack stays open.
  void Clear();
  // Removes every entry of that name, whatever its form. Surfaces of the
  // entries that remain keep their addresses.
  void RemoveByName(std::u16string_view name);

  int32_t Count() const { return count_; }

  // Glyph fonts: the first font gets band 1 of the sheet, the second band 2.
  int32_t BuildGlyphFont(GlyphFont& first, GlyphFont& second, std::u16string_view sheetPath);
  // Draws with the left edge at x and the top at y, up to the first zero; 1
  // when the destination or the text is missing. A character without a glyph
  // draws nothing and does not move the pen.
  static int32_t DrawText(KitSurface* destination, int32_t x, int32_t y, const GlyphFont& font,
                          std::u16string_view text);
  // Exactly the pen movement of DrawText.
  static int32_t MeasureText(const GlyphFont& font, std::u16string_view text);
  // The font owns its surfaces, so clearing deletes any it still holds.
  static int32_t ClearGlyphFont(GlyphFont& font);
  static int32_t FreeGlyphFont(GlyphFont& font);

  // Widths of texts in the three kit fonts by their fixed advances.
  static int32_t MeasureSmallText(std::u16string_view text);
  static int32_t MeasureMediumText(std::u16string_view text);
  static int32_t MeasureLargeText(std::u16string_view text);

 private:
  enum class Slot { kFound, kAdded, kFull };

  // Hands back the surface of the key, making its entry when there is none.
  Slot TakeEntry(KitSurface*& out, std::u16string_view name, int32_t mask, int32_t mirrored,
                 const KitRect* rect);
  // Loads a temporary from the pack and copies it (or its rectangle) onto
  // the entry's surface.
  int32_t CopyFromPack(KitSurface& target, std::u16string_view path, uint32_t loadOption,
                       uint32_t createOption, const KitRect* rect, uint32_t blitFlags);
  int32_t LoadThroughTemporary(KitSurface*& out, std::u16string_view path, int32_t mask,
                               int32_t mirrored, const KitRect* rect);
  int32_t LoadFromMemory(KitSurface*& out, std::span<const uint8_t> bytes, std::u16string_view name,
                         int32_t mask, bool maskFollows);
  int32_t Crop(KitSurface*& out, const KitSurface* source, std::u16string_view name, KitRect rect,
               int32_t mask, int32_t mirrored);
  // The picture at path decoded with the option, from the last decode when it
  // was the same; null when it cannot be loaded.
  const KitSurface* DecodeFromPack(std::u16string_view path, uint32_t option);
  // Content files of one kind often carry the same picture (the masks of
  // pictures drawn in one shape): a new one equal to a cached surface holds
  // that surface's pixels instead of a second copy.
  void ShareWithEqualPicture(KitSurface& fresh);
  // Drops what was kept of the last decode, so that no picture stays in
  // memory beyond the loads that can use it.
  void ForgetRecentDecodes();

  // The last picture decoded for a cut or mirrored load. The figure shadows
  // cut many rectangles from one picture in a row; each reuses this decode.
  struct PackDecode {
    std::u16string path;
    uint32_t option = 0;
    std::unique_ptr<KitSurface> picture;
  };
  // The mask decoded along with the last colour load from memory. Content
  // files register a picture's colour and then its mask from the same bytes
  // under the same name; that mask load takes it instead of decoding again.
  // The bytes are told by their place, size and CRC: a copy of them cost as
  // much as the decode.
  struct PendingMask {
    std::u16string name;
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    uint32_t crc = 0;
    std::unique_ptr<KitSurface> mask;
  };

  KitDevice* device_ = nullptr;
  std::array<CachedSurface, kCapacity> entries_;
  KitArchive archive_;
  int32_t count_ = 0;
  // Handed out when the table is full; never filled, so it draws nothing.
  KitSurface overflow_{nullptr};
  PackDecode packDecode_;
  PendingMask pendingMask_;
};
