#pragma once
// Text from a TrueType font through FreeType: single glyphs as coverage masks
// with their metrics, and whole lines drawn onto a canvas.
#include <memory>
#include <string>
#include <string_view>

#include "tools/Canvas.h"

namespace tools {

// Debian's fonts-dejavu-core.
inline constexpr const char* kSansBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kMonoBoldFont =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

struct RenderedGlyph {
  Mask coverage{0, 0};
  int left = 0;       // pen origin to the mask's first column
  int top = 0;        // baseline to the mask's first row (positive: above)
  float advance = 0;  // pen movement in pixels
};

class GlyphRenderer {
 public:
  GlyphRenderer();
  ~GlyphRenderer();
  GlyphRenderer(const GlyphRenderer&) = delete;
  GlyphRenderer& operator=(const GlyphRenderer&) = delete;

  // 0, or nonzero when the font file cannot be read.
  int Open(const char* fontPath);
  // Em size in pixels and a horizontal scale (1 = the font's own width).
  void SetSize(float pixels, float xScale = 1.0f);
  // Hinted glyphs (crisper at small sizes); only without a horizontal scale.
  void SetHinting(bool on) { hinting_ = on; }

  bool HasGlyph(char32_t ch) const;
  RenderedGlyph Render(char32_t ch) const;
  float Measure(std::u32string_view text) const;
  // Coverage of a whole line, with the baseline at row `baseline` and the pen
  // starting at column `margin`.
  Mask RenderLine(std::u32string_view text, int height, int baseline, int margin = 2) const;
  // Height above the baseline of the capitals.
  float CapHeight() const;
  // Whole pixels above and below the baseline that the font's glyphs may reach.
  int Ascent() const;
  int Descent() const;

 private:
  struct Face;
  std::unique_ptr<Face> face_;
  float xScale_ = 1.0f;
  bool hinting_ = false;
};

// The text as UTF-32 (the generator's texts are ASCII or UTF-8).
std::u32string ToU32(std::string_view utf8);

// Draws a line of text: a dark outline of the given width (0: none), then the
// fill. (x, baseline) is the pen's start.
void DrawTextLine(Canvas& canvas, const GlyphRenderer& font, std::u32string_view text, float x,
                  float baseline, const Paint& fill, float outline = 0.0f,
                  Color outlineColor = {});
// The same, centred on x.
void DrawTextCentred(Canvas& canvas, const GlyphRenderer& font, std::u32string_view text,
                     float centreX, float baseline, const Paint& fill, float outline = 0.0f,
                     Color outlineColor = {});

}  // namespace tools
