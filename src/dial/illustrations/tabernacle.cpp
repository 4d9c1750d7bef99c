#include "dial/illustrations/illustration_kit.h"

#include <array>

namespace hl::art {

namespace {

// A small lamp flame standing on (x, baseY), `h` tall: gold, edged in red like every flame of the set.
void flame(const Canvas& c, double x, double baseY, double h, double half)
{
    const double top = baseY - h;
    PathData d(c.s);
    d.M(x, top)
        .C(x + half * 1.3, top + h * 0.4, x + half * 1.2, baseY - h * 0.1, x, baseY)
        .C(x - half * 1.2, baseY - h * 0.1, x - half * 1.3, top + h * 0.4, x, top)
        .Z();
    c.add(c.path(d).fill(c.tc.gold).stroke(c.tc.red, c.w(0.6)));
}

void arkcov(const Canvas& c)
{
    // Two cherubim kneel on the lid facing each other; their raised wings meet nearly edge to edge over the
    // middle, the feathered edges turned outwards so the pair reads as wings even at thumbnail size.
    for (double k : {-1.0, 1.0}) {
        PathData wing(c.s);
        wing.M(k * 0.2, -0.12)
            .C(k * 0.08, -0.3, k * 0.04, -0.52, k * 0.1, -0.7)
            .Q(k * 0.24, -0.68, k * 0.3, -0.58)
            .Q(k * 0.44, -0.54, k * 0.4, -0.42)
            .Q(k * 0.5, -0.34, k * 0.42, -0.26)
            .Q(k * 0.48, -0.16, k * 0.36, -0.1)
            .Z();
        c.add(c.path(wing).fill(c.tc.gold));
        PathData feathers(c.s);
        feathers.M(k * 0.3, -0.58).Q(k * 0.18, -0.5, k * 0.16, -0.38);
        feathers.M(k * 0.4, -0.42).Q(k * 0.28, -0.38, k * 0.22, -0.26);
        feathers.M(k * 0.42, -0.26).Q(k * 0.34, -0.22, k * 0.3, -0.16);
        c.add(c.path(feathers).strokeWidth(c.w(0.5)));

        PathData body(c.s);
        body.M(k * 0.1, -0.05)
            .C(k * 0.12, -0.14, k * 0.22, -0.16, k * 0.3, -0.12)
            .Q(k * 0.38, -0.08, k * 0.4, -0.05)
            .Z();
        c.add(c.path(body).fill(c.tc.gold));
        c.add(c.circle(k * 0.18, -0.16, 0.06).fill(c.tc.gold));
    }

    c.add(c.rect(-0.5, 0.05, 1.0, 0.38, 0.04).fill(c.tc.gold));
    c.add(c.rect(-0.42, 0.11, 0.84, 0.26, 0.02).strokeWidth(c.w(0.5)));
    c.add(c.rect(-0.54, -0.05, 1.08, 0.1, 0.03).fill(c.tc.gold));

    c.add(c.rect(-0.72, 0.21, 1.44, 0.06, 0.03).fill(c.tc.gold).strokeWidth(c.w(0.6)));
    for (double k : {-1.0, 1.0})
        c.add(c.ellipse(k * 0.46, 0.24, 0.03, 0.065).fill(c.tc.gold).strokeWidth(c.w(0.6)));
}

void menorah(const Canvas& c)
{
    constexpr double kTop = -0.2;
    constexpr std::array<double, 3> kArms{0.18, 0.36, 0.54};
    PathData body(c.s);
    body.M(0, 0.46).V(kTop);
    // Each pair of arms is one half circle about the top of the shaft, so all seven lamps stand level.
    for (double r : kArms)
        body.M(-r, kTop).A(r, r, 0, false, false, r, kTop);
    // An ink stroke under a narrower gold one gives the metal an outline that merges cleanly at the joints.
    c.add(c.path(body).strokeWidth(c.w(2.4)));
    c.add(c.path(body).stroke(c.tc.gold, c.w(1.4)));

    PathData foot(c.s);
    foot.M(-0.3, 0.6).C(-0.28, 0.5, -0.1, 0.48, -0.05, 0.42).H(0.05).C(0.1, 0.48, 0.28, 0.5, 0.3, 0.6).Z();
    c.add(c.path(foot).fill(c.tc.gold));

    for (int i = -3; i <= 3; ++i) {
        const double x = i * 0.18;
        PathData cup(c.s);
        cup.M(x - 0.06, kTop - 0.07).Q(x - 0.05, kTop, x, kTop).Q(x + 0.05, kTop, x + 0.06, kTop - 0.07).Z();
        c.add(c.path(cup).fill(c.tc.gold).strokeWidth(c.w(0.6)));
        flame(c, x, kTop - 0.09, 0.2, 0.045);
    }
}

void incense(const Canvas& c)
{
    PathData smoke(c.s);
    for (double x : {-0.08, 0.08}) {
        smoke.M(x, -0.02)
            .C(x - 0.12, -0.14, x + 0.1, -0.22, x, -0.36)
            .C(x - 0.1, -0.5, x + 0.1, -0.54, x, -0.68);
    }
    c.add(c.path(smoke).stroke(c.tc.inkFaint, c.w(1.3)));

    // The horns stand on the corners of the top, slender and turned outwards so they read as horns; between
    // them the heap of burning incense the smoke rises from.
    for (double k : {-1.0, 1.0}) {
        PathData horn(c.s);
        horn.M(k * 0.24, 0.08).Q(k * 0.25, -0.02, k * 0.36, -0.08).Q(k * 0.33, 0.0, k * 0.33, 0.08).Z();
        c.add(c.path(horn).fill(c.tc.gold));
    }
    PathData heap(c.s);
    heap.M(-0.15, 0.08).Q(-0.14, -0.03, 0, -0.03).Q(0.14, -0.03, 0.15, 0.08).Z();
    c.add(c.path(heap).fill(c.tc.gold));

    c.add(c.rect(-0.35, 0.46, 0.7, 0.07, 0.02).fill(c.tc.gold));
    c.add(c.rect(-0.3, 0.12, 0.6, 0.34, 0.02).fill(c.tc.gold));
    c.add(c.line(-0.3, 0.32, 0.3, 0.32).strokeWidth(c.w(0.6)));
    c.add(c.rect(-0.35, 0.06, 0.7, 0.07, 0.02).fill(c.tc.gold));
}

void showbread(const Canvas& c)
{
    for (double k : {-1.0, 1.0}) {
        PathData leg(c.s);
        leg.M(k * 0.4, 0.1).L(k * 0.48, 0.1).L(k * 0.46, 0.62).L(k * 0.41, 0.62).Z();
        c.add(c.path(leg).fill(c.tc.gold));
    }
    c.add(c.rect(-0.44, 0.42, 0.88, 0.06, 0.02).fill(c.tc.gold));
    c.add(c.rect(-0.55, 0, 1.1, 0.1, 0.03).fill(c.tc.gold));

    // Twelve loaves, six to a pile; each one drawn over the one beneath it.
    for (double k : {-1.0, 1.0})
        for (int i = 0; i < 6; ++i)
            c.add(c.ellipse(k * 0.22, -0.06 - i * 0.095, 0.16, 0.06).fill(c.tc.face));
}

void laver(const Canvas& c)
{
    // A wide, shallow basin on a low flaring stand, so that it reads as a washing bowl and not as a cup.
    PathData stand(c.s);
    stand.M(-0.1, 0.04)
        .C(-0.08, 0.2, -0.14, 0.32, -0.34, 0.42)
        .Q(-0.4, 0.46, -0.36, 0.5)
        .H(0.36)
        .Q(0.4, 0.46, 0.34, 0.42)
        .C(0.14, 0.32, 0.08, 0.2, 0.1, 0.04)
        .Z();
    c.add(c.path(stand).fill(c.tc.gold));

    PathData basin(c.s);
    basin.M(-0.42, -0.2).C(-0.4, 0.02, -0.2, 0.1, 0, 0.1).C(0.2, 0.1, 0.4, 0.02, 0.42, -0.2).Z();
    c.add(c.path(basin).fill(c.tc.gold));
    PathData band(c.s);
    band.M(-0.39, -0.1).Q(0, 0.04, 0.39, -0.1);
    c.add(c.path(band).strokeWidth(c.w(0.5)));
    c.add(c.ellipse(0, -0.2, 0.42, 0.1).fill(c.tc.gold));
    c.add(c.ellipse(0, -0.2, 0.34, 0.065).fill(c.tc.bg2).strokeWidth(c.w(0.6)));
    PathData ripple(c.s);
    ripple.M(-0.2, -0.2).Q(-0.1, -0.24, 0, -0.2).Q(0.1, -0.16, 0.2, -0.2);
    c.add(c.path(ripple).strokeWidth(c.w(0.5)));
}

void tablets(const Canvas& c)
{
    // Lines of writing: right-aligned and of uneven length, like a written text.
    constexpr std::array<double, 5> kLength{0.24, 0.2, 0.24, 0.16, 0.22};
    for (double k : {-1.0, 1.0}) {
        const double inner = k * 0.06;
        const double outer = k * 0.46;
        PathData t(c.s);
        t.M(inner, 0.45).V(-0.25).A(0.2, 0.2, 0, false, k > 0, outer, -0.25).V(0.45).Z();
        c.add(c.path(t).fill(c.tc.face));
        const double right = k > 0 ? 0.38 : -0.14;
        PathData lines(c.s);
        for (int i = 0; i < 5; ++i)
            lines.M(right, -0.2 + i * 0.13).H(right - kLength[i]);
        c.add(c.path(lines).strokeWidth(c.w(0.6)));
    }
}

void shofar(const Canvas& c)
{
    // The horn widens steadily from the mouthpiece, dips and turns up sharply into the bell.
    PathData horn(c.s);
    horn.M(-0.642, 0.004)
        .C(-0.274, 0.223, 0.362, 0.112, 0.383, -0.397)
        .L(0.817, -0.243)
        .C(0.567, 0.349, -0.194, 0.376, -0.678, 0.076)
        .Z();
    c.add(c.path(horn).fill(c.tc.face));
    PathData ridges(c.s);
    ridges.M(-0.233, 0.108).L(-0.251, 0.236);
    ridges.M(0.032, 0.073).L(0.065, 0.268);
    ridges.M(0.214, -0.032).L(0.353, 0.207);
    c.add(c.path(ridges).strokeWidth(c.w(0.5)));
    c.add(c.ellipse(0.6, -0.32, 0.245, 0.085, 19.5).fill(c.tc.face));
    c.add(c.ellipse(0.6, -0.32, 0.16, 0.045, 19.5).strokeWidth(c.w(0.5)));
    c.add(c.ellipse(-0.66, 0.04, 0.035, 0.055, 26).fill(c.tc.bg2));
}

void temple(const Canvas& c)
{
    c.add(c.rect(-0.62, 0.32, 1.24, 0.08, 0.01).fill(c.tc.gold));
    c.add(c.rect(-0.52, 0.24, 1.04, 0.08, 0.01).fill(c.tc.gold));
    for (double x : {-0.38, -0.13, 0.13, 0.38})
        c.add(c.rect(x - 0.05, -0.12, 0.1, 0.36).fill(c.tc.face));
    c.add(c.rect(-0.5, -0.22, 1.0, 0.1, 0.01).fill(c.tc.gold));
    c.add(c.polygon({{-0.56, -0.22}, {0, -0.48}, {0.56, -0.22}}).fill(c.tc.gold));
}

constexpr std::array<IllustrationKind, 8> kTabernacle{{
    {"arkcov", arkcov},
    {"menorah", menorah},
    {"incense", incense},
    {"showbread", showbread},
    {"laver", laver},
    {"tablets", tablets},
    {"shofar", shofar},
    {"temple", temple},
}};

} // namespace

std::span<const IllustrationKind> tabernacleIllustrations()
{
    return kTabernacle;
}

} // namespace hl::art
