#include "tools/FigureShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/Canvas.h"

namespace tools {

namespace {

// Body coordinates: r along the body towards the feet (the rod passes through
// the chest at r = 0), s along the rod, t out of the chest.
struct BodyPart {
  float r, s, t;     // centre
  float ar, as, at;  // semi-axes
  FigurePart part;
};

// Sized so that an upright figure is 31 pixels wide along the rod and a
// flat one reaches 45 pixels towards its feet (the foot's centre 40 from the
// rod, where the match's collisions put it) and 25 towards its head.
constexpr BodyPart kBody[] = {
    {-18.0f, 0.0f, 0.0f, 6.5f, 6.0f, 6.5f, FigurePart::kSkin},     // head
    {-11.0f, 0.0f, 0.0f, 3.5f, 3.5f, 3.5f, FigurePart::kSkin},     // neck
    {0.0f, 0.0f, 0.0f, 11.5f, 10.5f, 6.5f, FigurePart::kShirt},    // chest
    {-2.0f, -11.0f, 0.0f, 7.0f, 4.3f, 4.3f, FigurePart::kSleeve},  // shoulders
    {-2.0f, 11.0f, 0.0f, 7.0f, 4.3f, 4.3f, FigurePart::kSleeve},
    {6.5f, -11.5f, 0.5f, 5.5f, 3.5f, 3.5f, FigurePart::kSkin},     // forearms
    {6.5f, 11.5f, 0.5f, 5.5f, 3.5f, 3.5f, FigurePart::kSkin},
    {13.0f, 0.0f, 0.0f, 6.5f, 10.0f, 6.5f, FigurePart::kShorts},
    {21.0f, -5.0f, 0.0f, 5.5f, 4.4f, 4.4f, FigurePart::kSkin},     // knees
    {21.0f, 5.0f, 0.0f, 5.5f, 4.4f, 4.4f, FigurePart::kSkin},
    {30.0f, -5.0f, 0.0f, 6.5f, 4.2f, 4.2f, FigurePart::kSock},
    {30.0f, 5.0f, 0.0f, 6.5f, 4.2f, 4.2f, FigurePart::kSock},
    {39.5f, -5.0f, 1.5f, 5.0f, 4.8f, 6.0f, FigurePart::kShoe},
    {39.5f, 5.0f, 1.5f, 5.0f, 4.8f, 6.0f, FigurePart::kShoe},
};

struct Vec {
  float x, y, z;
};

float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The figure turned for a pose: the axes of the body in the table's frame
// (x to the right-hand goal, y down the screen, z up from the felt).
struct Frame {
  Vec u;  // towards the feet
  Vec v;  // out of the chest
  Vec w{0, 1, 0};
};

Frame FrameOf(int pose) {
  const float angle = static_cast<float>(pose - kUprightPose) * (std::numbers::pi_v<float> / 2) /
                      static_cast<float>(kUprightPose);
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  return {{s, 0, -c}, {c, 0, s}};
}

struct Hit {
  float distance = 1e9f;
  int index = -1;
  Vec normal{0, 0, 1};
};

// The nearest body part that a ray meets, in the table's frame relative to
// the rod's axis.
Hit Trace(const Frame& frame, Vec origin, Vec direction) {
  Hit best;
  const Vec o{Dot(origin, frame.u), Dot(origin, frame.w), Dot(origin, frame.v)};
  const Vec d{Dot(direction, frame.u), Dot(direction, frame.w), Dot(direction, frame.v)};
  for (int i = 0; i < static_cast<int>(std::size(kBody)); ++i) {
    const BodyPart& p = kBody[i];
    const Vec po{(o.x - p.r) / p.ar, (o.y - p.s) / p.as, (o.z - p.t) / p.at};
    const Vec qd{d.x / p.ar, d.y / p.as, d.z / p.at};
    const float a = Dot(qd, qd);
    const float b = 2 * Dot(po, qd);
    const float c = Dot(po, po) - 1;
    const float disc = b * b - 4 * a * c;
    if (disc < 0 || a <= 0) continue;
    const float lambda = (-b - std::sqrt(disc)) / (2 * a);
    if (lambda <= 0 || lambda >= best.distance) continue;
    best.distance = lambda;
    best.index = i;
    const Vec h{o.x + d.x * lambda, o.y + d.y * lambda, o.z + d.z * lambda};
    const float nr = (h.x - p.r) / (p.ar * p.ar);
    const float ns = (h.y - p.s) / (p.as * p.as);
    const float nt = (h.z - p.t) / (p.at * p.at);
    Vec n{nr * frame.u.x + ns * frame.w.x + nt * frame.v.x,
          nr * frame.u.y + ns * frame.w.y + nt * frame.v.y,
          nr * frame.u.z + ns * frame.w.z + nt * frame.v.z};
    const float length = std::sqrt(Dot(n, n));
    best.normal = {n.x / length, n.y / length, n.z / length};
  }
  return best;
}

// The head's back and crown are hair; its front is the face.
FigurePart PartAt(const Frame& frame, const Hit& hit) {
  const FigurePart part = kBody[hit.index].part;
  if (hit.index != 0) return part;
  const float outOfChest = Dot(hit.normal, frame.v);
  const float towardsCrown = -Dot(hit.normal, frame.u);
  return outOfChest < 0.2f || towardsCrown > 0.55f ? FigurePart::kHair : part;
}

constexpr float kRodAxisX = kFigureWidth / 2.0f;   // 48.5
constexpr float kRodAxisY = kFigureHeight / 2.0f;  // 15.5
const Vec kLight{0.42f, -0.36f, 0.83f};

}  // namespace

std::vector<FigurePixel> DrawFigure(int pose, bool mirrored) {
  std::vector<FigurePixel> pixels(static_cast<std::size_t>(kFigureWidth) * kFigureHeight);
  const Frame frame = FrameOf(std::clamp(pose, 0, kPoseCount - 1));
  constexpr int kSamples = 4;
  for (int py = 0; py < kFigureHeight; ++py) {
    for (int px = 0; px < kFigureWidth; ++px) {
      int hits = 0;
      float light = 0;
      int votes[8] = {};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          float x = static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples - kRodAxisX;
          const float y = static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples - kRodAxisY;
          if (mirrored) x = -x;
          const Hit hit = Trace(frame, {x, y, 200.0f}, {0, 0, -1});
          if (hit.index < 0) continue;
          ++hits;
          Vec n = hit.normal;
          if (mirrored) n.x = -n.x;
          light += std::max(0.0f, Dot(n, kLight));
          ++votes[static_cast<int>(PartAt(frame, hit))];
        }
      }
      FigurePixel& out = pixels[static_cast<std::size_t>(py) * kFigureWidth + px];
      out.coverage = static_cast<float>(hits) / (kSamples * kSamples);
      if (hits == 0) continue;
      out.light = light / static_cast<float>(hits);
      out.part = static_cast<FigurePart>(std::max_element(votes, votes + 8) - votes);
    }
  }
  return pixels;
}

std::vector<float> DrawFigureShadow(int pose, bool mirrored) {
  const Frame frame = FrameOf(std::clamp(pose, 0, kPoseCount - 1));
  constexpr int kSamples = 3;
  const Vec towardsLight{-kShadowShiftX, -kShadowShiftY, 1.0f};
  Mask shadow(kShadowWidth, kShadowHeight);
  for (int cy = 0; cy < kShadowHeight; ++cy) {
    for (int cx = 0; cx < kShadowWidth; ++cx) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = static_cast<float>(cx - kShadowOffsetX) +
                          (static_cast<float>(sx) + 0.5f) / kSamples - kRodAxisX;
          const float y = static_cast<float>(cy - kShadowOffsetY) +
                          (static_cast<float>(sy) + 0.5f) / kSamples - kRodAxisY;
          // The mirrored figure under the same light: mirror the ray, not the result.
          Vec origin{mirrored ? -x : x, y, -kRodHeight};
          Vec direction = towardsLight;
          if (mirrored) direction.x = -direction.x;
          if (Trace(frame, origin, direction).index >= 0) ++hits;
        }
      }
      shadow.Ref(cx, cy) = static_cast<float>(hits) / (kSamples * kSamples);
    }
  }
  const Mask soft = shadow.Blurred(1);
  std::vector<float> result(static_cast<std::size_t>(kShadowWidth) * kShadowHeight);
  for (int cy = 0; cy < kShadowHeight; ++cy) {
    for (int cx = 0; cx < kShadowWidth; ++cx) {
      result[static_cast<std::size_t>(cy) * kShadowWidth + cx] = soft.At(cx, cy);
    }
  }
  return result;
}

}  // namespace tools
