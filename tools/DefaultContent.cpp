#include "tools/DefaultContent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <cctype>
#include <cstring>
#include <set>
#include <utility>
#include <string_view>
#include <system_error>

#include "tools/Canvas.h"
#include "tools/ContentWriter.h"
#include "tools/FigureShape.h"
#include "tools/GlyphRenderer.h"
#include "tools/PictureStyle.h"

namespace tools {
namespace {

// Picture sizes, from where the menus draw them: the team picture at (66,
// 125) and (374, 125) under names centred 104 to its right, and centred on
// x 320 on the choosers; the small picture in the bracket slots under the
// 25 x 17 blank flag's mask; the champion's flag between the final slots
// under the cup; the table preview centred over its chooser box; the
// championship picture centred over its box, the cups centred over the
// bracket between the semi-final slots, and the trophy centred in the room.
constexpr int kTeamPictureWidth = 200;
constexpr int kTeamPictureHeight = 120;
constexpr int kSmallFlagWidth = 25;
constexpr int kSmallFlagHeight = 17;
constexpr int kFlagWidth = 64;
constexpr int kFlagHeight = 42;
constexpr int kSheetWidth = 4 * kFigureCellWidth;          // 392
constexpr int kSheetHeight = kPoseCount * kFigureCellHeight;  // 544
constexpr int kFeltTile = 128;
constexpr int kRodBarWidth = 54;  // the rod's centre line at 26.5, as the bar is drawn at bar x - 15
constexpr int kPreviewWidth = 338;
constexpr int kPreviewHeight = 200;
constexpr int kChampionshipPictureWidth = 198;
constexpr int kChampionshipPictureHeight = 200;
constexpr int kCupWidth = 96;
constexpr int kCupHeight = 136;
constexpr int kTrophyWidth = 160;
constexpr int kTrophyHeight = 200;

struct TeamEntry {
  const char* code;
  const char* name;
  uint32_t primary;
  uint32_t secondary;
};

// Ordinary teams; the code names the file ("AML_TEAM.DAT").
constexpr TeamEntry kTeams[] = {
    {"AML", "Amber Lions", 0xFFB000, 0x5A2D0C},      {"ARW", "Arctic Wolves", 0xDDEEFF, 0x3A5A7A},
    {"BLH", "Blue Herons", 0x2060D0, 0xFFFFFF},      {"BRB", "Bronze Bulls", 0xB07030, 0x202020},
    {"CNH", "Canyon Hawks", 0xC0502A, 0xF0D8A8},     {"CDO", "Cedar Owls", 0x7A4A2A, 0xE8D8B0},
    {"CBS", "Cobalt Sharks", 0x0047AB, 0xC8D8E8},    {"CPF", "Copper Foxes", 0xD86F32, 0xFFFFFF},
    {"CRC", "Crimson Comets", 0xB0102A, 0xFFD040},   {"DSS", "Desert Scorpions", 0xE0C070, 0x603010},
    {"EME", "Emerald Eels", 0x10A050, 0x0A3020},     {"FJV", "Fjord Vikings", 0x1A3A5A, 0xD0302A},
    {"FRS", "Forest Stags", 0x2A6A2A, 0xD8C890},     {"GLB", "Glacier Bears", 0xA8D8E8, 0x1A3050},
    {"GRR", "Granite Rams", 0x707880, 0x202428},     {"HBS", "Harbour Seals", 0x304868, 0xF0C020},
    {"HLE", "Highland Elks", 0x6A3A6A, 0x2A8A4A},    {"IDR", "Indigo Ravens", 0x4B0082, 0x101010},
    {"IRB", "Iron Badgers", 0x404040, 0xF0F0F0},     {"JDD", "Jade Dragons", 0x00A86B, 0xD02020},
    {"LGT", "Lagoon Turtles", 0x20B0A0, 0xF0E070},   {"LVS", "Lava Salamanders", 0xFF4500, 0x202020},
    {"MDH", "Meadow Hares", 0x90C040, 0xFFFFFF},     {"MNB", "Midnight Bats", 0x181838, 0x9060C0},
    {"MRK", "Moorland Kestrels", 0xA06A9A, 0x2A2A2A}, {"NRL", "Northern Lynx", 0xE8E8E8, 0x2060A0},
    {"OCD", "Ocean Dolphins", 0x0080C0, 0xFFD8A0},   {"OLG", "Olive Geckos", 0x708030, 0xF0F0D0},
    {"ORC", "Orchid Cranes", 0xDA70D6, 0xFFFFFF},    {"PRB", "Prairie Bisons", 0xA06030, 0xF0D080},
    {"QZF", "Quartz Falcons", 0xF0C8D8, 0x505060},   {"RBC", "Ruby Cardinals", 0xE0115F, 0x202020},
    {"SFT", "Saffron Tigers", 0xF4A430, 0x101010},   {"SLS", "Silver Swans", 0xC0C0C8, 0x1A1A60},
    {"SME", "Summit Eagles", 0x2A2A2A, 0xF0D040},    {"THB", "Thunder Boars", 0x503070, 0xF0F040},
    {"TDH", "Tundra Huskies", 0x8090A0, 0xFFFFFF},   {"VLM", "Valley Mustangs", 0xD03030, 0xF8F8F8},
    {"VLT", "Violet Moths", 0x8A2BE2, 0xE8E0F0},     {"VCR", "Volcano Rhinos", 0x7A1A10, 0xFF8020},
    {"WLO", "Willow Otters", 0x6A8A5A, 0x5A3A2A},    {"ZPS", "Zephyr Swallows", 0x40C0E0, 0x102040},
};

// Unlocked by winning a championship.
constexpr TeamEntry kBonusTeams[] = {
    {"GLD", "Golden Legends", 0xFFD700, 0x101010},
    {"SHM", "Shadow Masters", 0x141414, 0xC00000},
};

struct TableEntry {
  const char* code;
  const char* name;
  int32_t friction;  // percent of the ball's speed kept each frame
  int32_t speed;     // percent of the speed cap
  uint32_t felt;
};

constexpr TableEntry kTables[] = {
    {"CLS", "Classic Green", 98, 100, 0x2E8B3E},
    {"FST", "Fast Felt", 99, 120, 0x23A052},
    {"HVY", "Heavy Baize", 96, 85, 0x1F5F2F},
    {"NGT", "Night Arena", 97, 110, 0x1D6B57},
};

struct ChampionshipEntry {
  const char* code;
  const char* name;
  int32_t teamCount;
  int32_t difficulty;
  int32_t matchLength;
  const char* bonusTeam;
  int32_t namedTeams;   // the first teams of kTeams from `firstTeam`; 0: every ordinary team
  int32_t firstTeam;
  std::vector<std::string> tables;  // empty: every table
  uint32_t metal;
  uint32_t colour;
};

const ChampionshipEntry kChampionships[] = {
    {"RKC", "Rookie Cup", 8, 0, 0, "SHM", 8, 0, {"CLS"}, 0xCD7F32, 0x2E6B3A},
    {"CLB", "Club League", 16, 1, 1, "SHM", 16, 8, {"CLS", "FST"}, 0xC4CAD2, 0x24508C},
    {"CNT", "Continental Trophy", 24, 2, 3, "GLD", 0, 0, {}, 0xFFC83A, 0x8C2430},
    {"GRC", "Grand Championship", 36, 3, 2, "GLD", 36, 6, {"CLS", "FST", "HVY", "NGT"}, 0xE4ECF4,
     0x3A2A6A},
};

constexpr uint32_t kHairColours[] = {0x1A120C, 0x4A2A14, 0xC8A050, 0x8A3A18};
constexpr uint32_t kSkinColours[] = {0xE2B48A, 0xC08A5E, 0x8A5A3A};

std::string TeamFileName(std::string_view code) { return std::string(code) + "_TEAM.DAT"; }

Color Shade(Color colour, float light) {
  return {std::min(1.0f, colour.r * light), std::min(1.0f, colour.g * light),
          std::min(1.0f, colour.b * light), colour.a};
}

// A colour that reads well on the given one.
Color InkOn(Color colour) {
  const float luma = 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b;
  return luma > 0.6f ? Hex(0x101418) : Hex(0xFAFAF6);
}

// Polished metal across x: dark edges, a bright band left of the middle.
Paint Metal(float x0, float x1, Color base) {
  const Color dark = Darker(base, 0.55f);
  const Color light = Lighter(base, 0.65f);
  return [=](float x, float) {
    const float t = std::clamp((x - x0) / std::max(x1 - x0, 1.0f), 0.0f, 1.0f);
    const float bump = std::exp(-std::pow((t - 0.33f) / 0.16f, 2.0f));
    const Color body = Mix(dark, base, std::sin(t * std::numbers::pi_v<float>));
    return Mix(body, light, bump * 0.85f);
  };
}

// The team's flag: three bands whose direction and order follow the team's
// index, so that neighbouring teams differ.
Color FlagColourAt(const TeamEntry& team, int index, float u, float v) {
  const Color primary = Hex(team.primary);
  const Color secondary = Hex(team.secondary);
  switch (index % 3) {
    case 0:  // horizontal: primary, secondary, primary
      return (v > 1.0f / 3 && v < 2.0f / 3) ? secondary : primary;
    case 1:  // vertical: secondary, primary, primary
      return u < 1.0f / 3 ? secondary : primary;
    default:  // a diagonal band
      return std::abs(u - v) < 0.22f ? secondary : primary;
  }
}

image_codec::RgbaImage SmallFlag(const TeamEntry& team, int index) {
  Canvas c(kSmallFlagWidth, kSmallFlagHeight);
  for (int y = 0; y < kSmallFlagHeight; ++y) {
    for (int x = 0; x < kSmallFlagWidth; ++x) {
      const float u = (x + 0.5f) / kSmallFlagWidth;
      const float v = (y + 0.5f) / kSmallFlagHeight;
      const float light = 1.05f - 0.15f * v;
      c.Set(x, y, Shade(FlagColourAt(team, index, u, v), light));
    }
  }
  return c.ToImage();
}

// The champion's flag, waving, with a dark edge.
image_codec::RgbaImage ChampionFlag(const TeamEntry& team, int index) {
  constexpr float kMargin = 3.0f;
  constexpr float kWave = 2.5f;
  Canvas c(kFlagWidth, kFlagHeight);
  const float w = kFlagWidth - 2 * kMargin;
  const float h = kFlagHeight - 2 * kMargin - 2 * kWave;
  Mask cloth(kFlagWidth, kFlagHeight);
  for (int y = 0; y < kFlagHeight; ++y) {
    for (int x = 0; x < kFlagWidth; ++x) {
      const float u = (x + 0.5f - kMargin) / w;
      const float offset = kWave * std::sin(u * 2.0f * std::numbers::pi_v<float>);
      const float v = (y + 0.5f - kMargin - kWave - offset) / h;
      const float inside = std::min({u * w, (1 - u) * w, v * h, (1 - v) * h}) + 0.5f;
      cloth.Ref(x, y) = std::clamp(inside, 0.0f, 1.0f);
    }
  }
  c.Fill(cloth.Grown(1.2f), Solid(Hex(0x101010, 0.85f)));
  for (int y = 0; y < kFlagHeight; ++y) {
    for (int x = 0; x < kFlagWidth; ++x) {
      const float coverage = cloth.At(x, y);
      if (coverage <= 0) continue;
      const float u = (x + 0.5f - kMargin) / w;
      const float offset = kWave * std::sin(u * 2.0f * std::numbers::pi_v<float>);
      const float v = (y + 0.5f - kMargin - kWave - offset) / h;
      const float light = 0.92f + 0.18f * std::cos(u * 2.0f * std::numbers::pi_v<float>);
      c.Blend(x, y, Shade(FlagColourAt(team, index, u, v), light), coverage);
    }
  }
  return c.ToImage();
}

// The team picture: a rounded badge in the team's colours with a sash and a
// crest carrying the code.
int TeamPicture(const TeamEntry& team, GlyphRenderer& bold, image_codec::RgbaImage& picture) {
  const Color primary = Hex(team.primary);
  const Color secondary = Hex(team.secondary);
  Canvas c(kTeamPictureWidth, kTeamPictureHeight);
  const float x0 = 4, y0 = 3, x1 = 196, y1 = 114;
  c.DropShadow(RoundRectDistance(x0, y0, x1, y1, 16), x0, y0, x1, y1, 0, 3, 2, Hex(0x000000, 0.5f));
  c.FillRoundRect(x0, y0, x1, y1, 16,
                  VerticalGradient(y0, Lighter(primary, 0.18f), y1, Darker(primary, 0.35f)));
  // A sash from the top edge to the bottom edge, inside the straight parts.
  c.FillPolygon({128, y0, 156, y0, 124, y1, 96, y1}, Solid(WithAlpha(secondary, 0.92f)));
  c.FillPolygon({162, y0, 170, y0, 138, y1, 130, y1}, Solid(WithAlpha(secondary, 0.6f)));
  c.FillRoundRect(x0, y0, x1, y0 + 40, 16, VerticalGradient(y0, Hex(0xFFFFFF, 0.22f), y0 + 40, Hex(0xFFFFFF, 0.0f)));
  // The crest.
  c.DropShadow(EllipseDistance(58, 59, 42, 42), 16, 17, 100, 101, 0, 2, 2, Hex(0x000000, 0.45f));
  c.FillEllipse(58, 59, 42, 42, RadialGradient(50, 48, 52, Lighter(secondary, 0.2f), Darker(secondary, 0.25f)));
  c.StrokeEllipse(58, 59, 38, 38, 3, Solid(WithAlpha(primary, 0.95f)));
  c.StrokeEllipse(58, 59, 42, 42, 1.5f, Solid(Hex(0xFFFFFF, 0.7f)));
  bold.SetSize(30, 0.9f);
  const std::u32string code = ToU32(team.code);
  DrawTextCentred(c, bold, code, 58, 70, Solid(Darker(primary, 0.1f)), 1.4f, InkOn(Darker(primary, 0.1f)));
  // A ball in the corner.
  style::DrawBallSphere(c, 172, 88, 14);
  c.StrokeRoundRect(x0, y0, x1, y1, 16, 2, Solid(Hex(0xF4F8F5, 0.8f)));
  picture = c.ToImage();
  return 0;
}

// The 34 figures of the shared shape, drawn once.
const std::array<std::vector<FigurePixel>, 2 * kPoseCount>& Figures() {
  static const auto figures = [] {
    std::array<std::vector<FigurePixel>, 2 * kPoseCount> all;
    for (int pose = 0; pose < kPoseCount; ++pose) {
      all[static_cast<std::size_t>(2 * pose)] = DrawFigure(pose, false);
      all[static_cast<std::size_t>(2 * pose + 1)] = DrawFigure(pose, true);
    }
    return all;
  }();
  return figures;
}

// 17 rows of 98 x 32 cells in 4 columns: first team left, first team right,
// second team left, second team right; the right-hand columns hold the
// mirrored figure. Colours are full at the silhouette's soft edge, where the
// shared masks blend them; the alpha channel is the silhouette's coverage.
image_codec::RgbaImage FigureSheet(const TeamEntry& team, int index) {
  const Color shirt = Hex(team.primary);
  const Color shorts = Hex(team.secondary);
  const Color hair = Hex(kHairColours[index % 4]);
  const Color skin = Hex(kSkinColours[(index / 4) % 3]);
  const Color shoe = Hex(0x18181A);
  image_codec::RgbaImage sheet{kSheetWidth, kSheetHeight,
                               std::vector<uint8_t>(static_cast<std::size_t>(kSheetWidth) * kSheetHeight * 4)};
  for (int pose = 0; pose < kPoseCount; ++pose) {
    for (int column = 0; column < 4; ++column) {
      const std::vector<FigurePixel>& figure = Figures()[static_cast<std::size_t>(2 * pose + column % 2)];
      for (int y = 0; y < kFigureHeight; ++y) {
        for (int x = 0; x < kFigureWidth; ++x) {
          const FigurePixel& p = figure[static_cast<std::size_t>(y) * kFigureWidth + x];
          if (p.coverage <= 0) continue;
          Color base = shirt;
          switch (p.part) {
            case FigurePart::kHair: base = hair; break;
            case FigurePart::kSkin: base = skin; break;
            case FigurePart::kShorts: base = shorts; break;
            case FigurePart::kSock: base = Mix(shirt, shorts, 0.5f); break;
            case FigurePart::kShoe: base = shoe; break;
            default: break;
          }
          const Color lit = Shade(base, 0.45f + 0.7f * p.light);
          uint8_t* at = sheet.rgba.data() +
                        (static_cast<std::size_t>(pose * kFigureCellHeight + y) * kSheetWidth +
                         static_cast<std::size_t>(column * kFigureCellWidth + x)) * 4;
          at[0] = static_cast<uint8_t>(std::lround(lit.r * 255));
          at[1] = static_cast<uint8_t>(std::lround(lit.g * 255));
          at[2] = static_cast<uint8_t>(std::lround(lit.b * 255));
          at[3] = static_cast<uint8_t>(std::lround(p.coverage * 255));
        }
      }
    }
  }
  return sheet;
}

// Plain felt that tiles without seams: grain on a flat colour.
image_codec::RgbaImage FeltTile(const TableEntry& table, uint32_t seed) {
  Canvas c(kFeltTile, kFeltTile);
  c.Clear(Hex(table.felt));
  c.AddGrain(0.035f, seed);
  return c.ToImage();
}

// One row of the rod: chrome across its width, clear around it.
image_codec::RgbaImage RodBar() {
  constexpr float kCentre = 26.5f;
  constexpr float kRadius = 4.5f;
  Canvas c(kRodBarWidth, 1);
  c.FillRect(kCentre - kRadius, 0, kCentre + kRadius, 1, style::Chrome(kCentre - kRadius, kCentre + kRadius, true));
  return c.ToImage();
}

// The chooser's picture of the table: a small table in its wooden frame with
// the field's markings, the rods and two teams of dots.
image_codec::RgbaImage TablePreview(const TableEntry& table, uint32_t seed) {
  Canvas c(kPreviewWidth, kPreviewHeight);
  const float fx0 = 22, fy0 = 14, fx1 = 316, fy1 = 186;
  c.DropShadow(RoundRectDistance(6, 4, 332, 196, 12), 6, 4, 332, 196, 0, 3, 2, Hex(0x000000, 0.55f));
  style::DrawWood(c, 6, 4, 332, 196, true, seed);
  c.StrokeRoundRect(6, 4, 332, 196, 12, 1.5f, Solid(Hex(0x000000, 0.5f)));
  const Color felt = Hex(table.felt);
  c.FillRect(fx0, fy0, fx1, fy1, VerticalGradient(fy0, Lighter(felt, 0.08f), fy1, Darker(felt, 0.18f)));
  const Paint line = Solid(WithAlpha(style::kLine, 0.75f));
  const float cx = (fx0 + fx1) / 2, cy = (fy0 + fy1) / 2, h = fy1 - fy0;
  c.Line(cx, fy0, cx, fy1, 1.5f, line);
  c.StrokeEllipse(cx, cy, 22, 22, 1.5f, line);
  c.StrokeRoundRect(fx0 + 1, fy0 + 1, fx1 - 1, fy1 - 1, 0, 1.5f, line);
  for (const float side : {0.0f, 1.0f}) {
    const float gx = side == 0 ? fx0 : fx1;
    const float dx = side == 0 ? 1.0f : -1.0f;
    c.StrokeRoundRect(std::min(gx, gx + dx * 34), cy - h * 0.3f, std::max(gx, gx + dx * 34), cy + h * 0.3f, 0, 1.5f, line);
    c.FillRect(side == 0 ? fx0 - 5 : fx1, cy - h * 0.17f, side == 0 ? fx0 : fx1 + 5, cy + h * 0.17f, Solid(Hex(0x101010)));
  }
  // The six rods across the table, the left team's at the even ones and the
  // right team's at the odd ones: goalies at the ends, the two-figure rods
  // with their pairs 172 and 126 pixels apart.
  constexpr float kRodX[] = {38, 140, 242, 344, 446, 548};
  constexpr float kHalfSpacing[] = {0, 63, 86, 86, 63, 0};
  const float sx = (fx1 - fx0) / 614.0f;
  const float sy = h / 384.0f;
  for (int rod = 0; rod < 6; ++rod) {
    const float x = fx0 + (kRodX[rod] + 11.5f) * sx;
    c.FillRect(x - 1.6f, fy0 - 6, x + 1.6f, fy1 + 6, style::Chrome(x - 1.6f, x + 1.6f, true));
    const Color team = rod % 2 == 0 ? Hex(0xD8342C) : Hex(0x2F66D8);
    const int figures = kHalfSpacing[rod] == 0 ? 1 : 2;
    for (int k = 0; k < figures; ++k) {
      const float y = cy + (k == 0 ? -1.0f : 1.0f) * kHalfSpacing[rod] * sy;
      c.FillEllipse(x, y, 4.2f, 6.5f, RadialGradient(x - 1, y - 2, 7, Lighter(team, 0.3f), Darker(team, 0.3f)));
    }
  }
  style::DrawBallSphere(c, cx + 30, cy - 18, 5);
  c.AddGrain(0.02f, seed + 1);
  return c.ToImage();
}

// A cup of the metal: bowl with handles, stem, knot and foot; the foot's
// lowest row is top + height.
void DrawCup(Canvas& c, float cx, float top, float width, float height, Color metal) {
  const float rimY = top + 0.08f * height;
  const float bowlBottom = top + 0.56f * height;
  const float bowlHalf = 0.36f * width;
  const Paint paint = Metal(cx - bowlHalf, cx + bowlHalf, metal);
  // Handles first, so that the bowl covers their inner halves.
  for (const float side : {-1.0f, 1.0f}) {
    c.StrokeEllipse(cx + side * bowlHalf * 0.98f, top + 0.25f * height, 0.13f * width, 0.12f * height,
                    0.05f * width, Metal(cx + side * bowlHalf - 0.2f * width, cx + side * bowlHalf + 0.2f * width, metal));
  }
  std::vector<float> bowl;
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const float u = static_cast<float>(i) / kSteps;
    bowl.push_back(cx - bowlHalf * (1.0f - 0.72f * u * u));
    bowl.push_back(rimY + u * (bowlBottom - rimY));
  }
  for (int i = kSteps; i >= 0; --i) {
    const float u = static_cast<float>(i) / kSteps;
    bowl.push_back(cx + bowlHalf * (1.0f - 0.72f * u * u));
    bowl.push_back(rimY + u * (bowlBottom - rimY));
  }
  c.FillPolygon(bowl, paint);
  c.FillEllipse(cx, rimY, bowlHalf, 0.045f * height, Solid(Darker(metal, 0.45f)));
  c.StrokeEllipse(cx, rimY, bowlHalf, 0.045f * height, 1.5f, Solid(Lighter(metal, 0.5f)));
  const float stemHalf = 0.06f * width;
  c.FillRect(cx - stemHalf, bowlBottom - 2, cx + stemHalf, top + 0.78f * height, paint);
  c.FillEllipse(cx, top + 0.64f * height, 0.11f * width, 0.035f * height, paint);
  c.FillRoundRect(cx - 0.27f * width, top + 0.77f * height, cx + 0.27f * width, top + 0.84f * height, 2, paint);
  c.FillRoundRect(cx - 0.33f * width, top + 0.84f * height, cx + 0.33f * width, top + height, 3,
                  VerticalGradient(top + 0.84f * height, Hex(0x3A2616), top + height, Hex(0x1E130A)));
  c.Line(cx - bowlHalf * 0.55f, rimY + 0.08f * height, cx - bowlHalf * 0.3f, bowlBottom - 0.1f * height,
         0.035f * width, Solid(Hex(0xFFFFFF, 0.55f)));
}

image_codec::RgbaImage Cup(const ChampionshipEntry& championship, bool won) {
  Canvas c(kCupWidth, kCupHeight);
  const Color metal = Hex(championship.metal);
  if (won) {
    c.FillEllipse(48, 58, 46, 56, RadialGradient(48, 58, 56, Hex(0xFFF2B0, 0.75f), Hex(0xFFE060, 0.0f)));
    constexpr std::pair<float, float> kStars[] = {{14, 20}, {82, 16}, {10, 78}, {86, 70}};
    for (const auto& [x, y] : kStars) {
      c.FillPolygon({x, y - 6, x + 1.6f, y - 1.6f, x + 6, y, x + 1.6f, y + 1.6f, x, y + 6, x - 1.6f, y + 1.6f,
                     x - 6, y, x - 1.6f, y - 1.6f},
                    Solid(Hex(0xFFFBE0)));
    }
  }
  c.DropShadow(RoundRectDistance(24, 114, 72, 134, 3), 24, 114, 72, 134, 0, 1, 2, Hex(0x000000, 0.5f));
  DrawCup(c, 48, 6, 84, 128, metal);
  if (won) c.StrokeRoundRect(17, 118, 79, 132, 3, 1.5f, Solid(style::kAccent));
  return c.ToImage();
}

int TrophyPicture(const ChampionshipEntry& championship, GlyphRenderer& bold, image_codec::RgbaImage& picture) {
  Canvas c(kTrophyWidth, kTrophyHeight);
  c.DropShadow(RoundRectDistance(26, 170, 134, 196, 4), 26, 170, 134, 196, 0, 2, 3, Hex(0x000000, 0.55f));
  DrawCup(c, 80, 4, 132, 168, Hex(championship.metal));
  // A plinth with the engraved plate.
  c.FillRoundRect(22, 166, 138, 196, 4, VerticalGradient(166, Hex(0x4A301C), 196, Hex(0x20140A)));
  c.FillRoundRect(42, 172, 118, 190, 2, Metal(42, 118, Hex(0xE8C060)));
  bold.SetSize(10);
  DrawTextCentred(c, bold, ToU32(championship.code), 80, 185, Solid(Hex(0x3A2A10)));
  picture = c.ToImage();
  return 0;
}

// The chooser's picture: an emblem in the championship's colour with its cup
// and the number of teams.
int ChampionshipPicture(const ChampionshipEntry& championship, GlyphRenderer& bold,
                        image_codec::RgbaImage& picture) {
  Canvas c(kChampionshipPictureWidth, kChampionshipPictureHeight);
  const Color colour = Hex(championship.colour);
  const Color metal = Hex(championship.metal);
  c.DropShadow(EllipseDistance(99, 98, 92, 92), 5, 4, 193, 192, 0, 3, 3, Hex(0x000000, 0.5f));
  c.FillEllipse(99, 98, 92, 92, RadialGradient(80, 70, 120, Lighter(colour, 0.25f), Darker(colour, 0.45f)));
  c.StrokeEllipse(99, 98, 88, 88, 5, Metal(11, 187, metal));
  c.StrokeEllipse(99, 98, 78, 78, 1.2f, Solid(WithAlpha(Lighter(metal, 0.4f), 0.7f)));
  DrawCup(c, 99, 26, 84, 118, metal);
  // A ribbon with the number of teams.
  c.FillPolygon({22, 142, 176, 142, 168, 156, 176, 170, 22, 170, 30, 156}, Solid(Darker(colour, 0.2f)));
  c.FillRect(34, 140, 164, 168, Metal(34, 164, metal));
  bold.SetSize(19, 0.92f);
  const std::string label = std::to_string(championship.teamCount) + " TEAMS";
  DrawTextCentred(c, bold, ToU32(label), 99, 161, Solid(Hex(0x1A1208)));
  picture = c.ToImage();
  return 0;
}

// Block names are shared by name in the graphics cache: each must be unique
// and of none of the forms the game keeps for itself.
bool IsUsableBlockName(std::string_view name) {
  return !name.empty() && !name.starts_with('/') && !name.starts_with("LEFT PLAYER ") &&
         !name.starts_with("RIGHT PLAYER ");
}

// Goalie, defence and attack skills 0..4: a different mix for each team
// (17 steps through the 125 mixes visit each once).
std::array<int32_t, 3> SkillsOf(int index) {
  const int mix = (index * 17 + 31) % 125;
  return {mix % 5, mix / 5 % 5, mix / 25};
}

// The pictures the content scans read at every start (a team's picture and
// flags, a table's three, a championship's first three) are written with
// stored pixels, which read back at copying speed; the figure sheets and the
// trophy, read only for a match or a won trophy, stay deflated.
std::vector<uint8_t> ReadAtStart(const image_codec::RgbaImage& image) {
  return image_codec::EncodePng(image, image_codec::PngDeflate::kStored);
}

int AddTeam(const TeamEntry& entry, int index, int32_t kind, std::array<int32_t, 3> skills,
            GlyphRenderer& bold, std::vector<ContentFileBytes>& files) {
  TeamContent team;
  const std::string prefix = std::string("Team ") + entry.code + " ";
  image_codec::RgbaImage picture;
  if (TeamPicture(entry, bold, picture) != 0) return 1;
  team.pictures[0] = {prefix + "picture", ReadAtStart(picture)};
  team.pictures[1] = {prefix + "small flag", ReadAtStart(SmallFlag(entry, index))};
  team.pictures[2] = {prefix + "flag", ReadAtStart(ChampionFlag(entry, index))};
  team.pictures[3] = {prefix + "figures", image_codec::EncodePng(FigureSheet(entry, index))};
  team.kind = kind;
  team.skills = skills;
  // The scoreboard's bitmap fonts have capitals only, and the winner's line
  // shows the team's name in them.
  team.name = entry.name;
  std::transform(team.name.begin(), team.name.end(), team.name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  team.code = entry.code;
  std::vector<uint8_t> bytes = WriteTeamFile(team);
  if (bytes.empty()) return 1;
  files.push_back({"Teams", TeamFileName(entry.code), std::move(bytes)});
  return 0;
}

int AddTable(const TableEntry& entry, int index, std::vector<ContentFileBytes>& files) {
  const auto seed = static_cast<uint32_t>(100 + 10 * index);
  const std::string prefix = std::string("Table ") + entry.code + " ";
  TableContent table;
  table.playfield = {prefix + "playfield", ReadAtStart(FeltTile(entry, seed))};
  table.rods = {prefix + "rods", ReadAtStart(RodBar())};
  table.preview = {prefix + "preview", ReadAtStart(TablePreview(entry, seed + 1))};
  table.friction = entry.friction;
  table.speed = entry.speed;
  table.name = entry.name;
  std::vector<uint8_t> bytes = WriteTableFile(table);
  if (bytes.empty()) return 1;
  files.push_back({"Tables", std::string(entry.code) + "_TABLE.DAT", std::move(bytes)});
  return 0;
}

int AddChampionship(const ChampionshipEntry& entry, GlyphRenderer& bold, std::vector<ContentFileBytes>& files) {
  const std::string prefix = std::string("Championship ") + entry.code + " ";
  ChampionshipContent championship;
  image_codec::RgbaImage picture;
  image_codec::RgbaImage trophy;
  if (ChampionshipPicture(entry, bold, picture) != 0 || TrophyPicture(entry, bold, trophy) != 0) return 1;
  championship.pictures[0] = {prefix + "picture", ReadAtStart(picture)};
  championship.pictures[1] = {prefix + "cup", ReadAtStart(Cup(entry, false))};
  championship.pictures[2] = {prefix + "cup won", ReadAtStart(Cup(entry, true))};
  championship.pictures[3] = {prefix + "trophy", image_codec::EncodePng(trophy)};
  championship.difficulty = entry.difficulty;
  championship.matchLength = entry.matchLength;
  championship.name = entry.name;
  championship.teamCount = entry.teamCount;
  championship.bonusTeamFile = TeamFileName(entry.bonusTeam);
  constexpr int kTeamCount = static_cast<int>(std::size(kTeams));
  for (int i = 0; i < entry.namedTeams; ++i) {
    championship.teamFiles.push_back(TeamFileName(kTeams[(entry.firstTeam + i) % kTeamCount].code));
  }
  for (const std::string& table : entry.tables) championship.tableFiles.push_back(table + "_TABLE.DAT");
  std::vector<uint8_t> bytes = WriteChampionshipFile(championship);
  if (bytes.empty()) return 1;
  files.push_back({"Champs", std::string(entry.code) + "_CHAMP.DAT", std::move(bytes)});
  return 0;
}

// Reads back the block names of a written file (header, then name, size and
// data of each block) to check them against each other.
void CollectBlockNames(const std::vector<uint8_t>& file, int blocks, std::vector<std::string>& names) {
  std::size_t at = 256;
  for (int i = 0; i < blocks && at + 132 <= file.size(); ++i) {
    const auto* name = reinterpret_cast<const char*>(file.data() + at);
    names.emplace_back(name, strnlen(name, 128));
    const std::size_t size = file[at + 128] | (file[at + 129] << 8) | (file[at + 130] << 16) |
                             (static_cast<std::size_t>(file[at + 131]) << 24);
    at += 132 + size;
  }
}

}  // namespace

int MakeDefaultContent(std::vector<ContentFileBytes>& files) {
  files.clear();
  GlyphRenderer bold;
  if (bold.Open(kSansBoldFont) != 0) return 1;
  int index = 0;
  for (const TeamEntry& team : kTeams) {
    if (AddTeam(team, index, 1, SkillsOf(index), bold, files) != 0) return 1;
    ++index;
  }
  for (const TeamEntry& team : kBonusTeams) {
    if (AddTeam(team, index, 2, {4, 4, 3 + index % 2}, bold, files) != 0) return 1;
    ++index;
  }
  index = 0;
  for (const TableEntry& table : kTables) {
    if (AddTable(table, index++, files) != 0) return 1;
  }
  for (const ChampionshipEntry& championship : kChampionships) {
    if (AddChampionship(championship, bold, files) != 0) return 1;
  }
  std::vector<std::string> names;
  std::set<std::string> fileNames;
  for (const ContentFileBytes& file : files) {
    CollectBlockNames(file.bytes, file.folder == "Tables" ? 3 : 4, names);
    if (!fileNames.insert(file.fileName).second) return 1;
  }
  const std::set<std::string> unique(names.begin(), names.end());
  if (unique.size() != names.size() || !std::all_of(names.begin(), names.end(), IsUsableBlockName)) {
    return 1;
  }
  return 0;
}

int WriteDefaultContent(const std::filesystem::path& gameFolder) {
  std::vector<ContentFileBytes> files;
  if (MakeDefaultContent(files) != 0) return 1;
  for (const ContentFileBytes& file : files) {
    std::error_code error;
    std::filesystem::create_directories(gameFolder / file.folder, error);
    if (!WriteBytesToFile(gameFolder / file.folder / file.fileName, file.bytes)) return 1;
  }
  return 0;
}

}  // namespace tools
