#pragma once

namespace hl {

/// Where an illustrated dial's drawing sits: `scale` 1 is its designed size (kept within 0.5..1.9); `offX`
/// and `offY` move its centre in units of the face radius, right and down positive (each kept within
/// -0.5..0.5).
struct ArtTransform {
    double scale = 1;
    double offX = 0;
    double offY = 0;

    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 1.9;
    static constexpr double kMaxOffset = 0.5;

    bool operator==(const ArtTransform&) const = default;
};

} // namespace hl
