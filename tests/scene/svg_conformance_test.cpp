#include "scene/render_compare.h"
#include "scene/scene_render.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <numbers>
#include <optional>
#include <vector>

// Other SVG engines' path-data test files, drawn through our Scene and compared with the engines' own
// renders. The files stay in the shared test-data folder; the test skips when it is absent.
namespace hl {
namespace {

const QString kDataDir = QStringLiteral(HORALUME_SHARED_DIR "/testdata/svg-paths");
constexpr auto kSvgNamespace = u"http://www.w3.org/2000/svg";

/// Pixels (of 90000 to 172800) that may differ beyond antialiasing. Another SVG renderer stays within 25 on
/// these files; one wrong segment costs hundreds to thousands.
constexpr int kMaxFuzzyPixels = 40;

/// Cases that legitimately differ beyond antialiasing: how many pixels may differ, and why. Red is still
/// checked for them.
struct Deviation {
    const char* name;
    int maxFuzzyPixels;
    const char* reason;
};
// The painter draws curved strokes of at most one device pixel with Qt's hairline rasteriser, which is many
// times faster for the rings of the dial than exact area coverage but shades such curves differently and
// blends twice where a path retraces itself. The W3C files stroke most curves one pixel wide.
constexpr const char* kHairlineCurves = "curved strokes one pixel wide are drawn by Qt's hairline "
                                        "rasteriser, which shades them unlike area coverage";
constexpr Deviation kExpectedDeviations[] = {
    {"w3c-svg11-via-librsvg/paths-data-01-t", 400,
     "curved one-pixel strokes; besides, the 'M, C, Z' subtest closes a path that runs out and back along "
     "one "
     "line, which the hairline rasteriser blends twice (about 200 pixels along that line)"},
    {"w3c-svg11-via-librsvg/paths-data-02-t", 80, kHairlineCurves},
    {"w3c-svg11-via-librsvg/paths-data-03-f", 80, kHairlineCurves},
    {"w3c-svg11-via-librsvg/paths-data-20-f", 130, kHairlineCurves},
    {"wpt/segment-completing", 2000,
     "uses the optional SVG 2 segment-completing close path ('l z', 'T z'); like SVG 1.1 renderers, the "
     "parser "
     "treats the missing coordinates as an error and stops there"},
};

// ---- a small loader for the subset of SVG these files use ------------------------------------------------

/// The files' shapes as Scene layers. Transforms that a Node can carry (translation, rotation, uniform scale)
/// go on the nodes; any other (one file scales by 8 x 2) gets a layer of its own, painted under that
/// transform, so that the comparison tests the path data rather than the loader.
struct LoadedSvg {
    QSizeF size;
    std::optional<QRectF> viewBox;
    struct Layer {
        QTransform transform;
        Scene scene;
    };
    std::vector<Layer> layers;
    std::vector<QRectF> textBoxes; ///< user units: where the file draws text, which we do not draw
    QString error;

    QTransform toPixels(QSize pixels) const
    {
        if (!viewBox) return {};
        const double s = std::min(pixels.width() / viewBox->width(), pixels.height() / viewBox->height());
        QTransform t;
        t.translate((pixels.width() - viewBox->width() * s) / 2,
                    (pixels.height() - viewBox->height() * s) / 2);
        t.scale(s, s);
        t.translate(-viewBox->x(), -viewBox->y());
        return t;
    }
};

QList<double> numbers(QStringView text)
{
    QList<double> out;
    static const QRegularExpression number(QStringLiteral(R"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)"));
    auto it = number.globalMatch(text);
    while (it.hasNext())
        out << it.next().captured().toDouble();
    return out;
}

QTransform parseTransform(const QString& text)
{
    QTransform result;
    static const QRegularExpression item(QStringLiteral(R"((\w+)\s*\(([^)]*)\))"));
    auto it = item.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString op = m.captured(1);
        const QList<double> a = numbers(m.captured(2));
        QTransform t;
        if (op == u"translate" && !a.isEmpty())
            t.translate(a[0], a.size() > 1 ? a[1] : 0);
        else if (op == u"scale" && !a.isEmpty())
            t.scale(a[0], a.size() > 1 ? a[1] : a[0]);
        else if (op == u"rotate" && a.size() == 1)
            t.rotate(a[0]);
        else if (op == u"rotate" && a.size() == 3)
            t.translate(a[1], a[2]).rotate(a[0]).translate(-a[1], -a[2]);
        else if (op == u"matrix" && a.size() == 6)
            t = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
        // Items apply right to left: the last one acts first on the element's coordinates.
        result = t * result;
    }
    return result;
}

/// `t` as a Node transform when it is one: a rotation and uniform scale (no mirroring) plus a translation.
std::optional<Transform> asNodeTransform(const QTransform& t)
{
    if (t.isAffine() && std::fabs(t.m11() - t.m22()) < 1e-9 && std::fabs(t.m12() + t.m21()) < 1e-9) {
        Transform out;
        out.scale = std::hypot(t.m11(), t.m12());
        out.angle = std::atan2(t.m12(), t.m11()) * 180 / std::numbers::pi;
        out.tx = t.dx();
        out.ty = t.dy();
        if (out.scale > 0) return out;
    }
    return std::nullopt;
}

QString attribute(const QXmlStreamAttributes& attrs, const char* name)
{
    return attrs.value(QLatin1String(name)).toString();
}

QString colour(const QString& value)
{
    if (value == u"none") return value;
    const QColor c = QColor::fromString(value.trimmed());
    return c.isValid() ? c.name(QColor::HexRgb) : QStringLiteral("#000000");
}

class SvgLoader {
public:
    LoadedSvg load(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            m_out.error = QStringLiteral("cannot open ") + file;
            return m_out;
        }
        QXmlStreamReader xml(&f);
        m_states.push_back({});
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement())
                start(xml);
            else if (xml.isEndElement() && xml.namespaceUri() == kSvgNamespace && m_states.size() > 1)
                m_states.pop_back();
        }
        if (xml.hasError()) m_out.error = xml.errorString();
        return std::move(m_out);
    }

private:
    struct State {
        QTransform transform;
        QHash<QString, QString> style; ///< inherited presentation attributes
    };

    void start(QXmlStreamReader& xml)
    {
        const QString name = xml.name().toString();
        if (xml.namespaceUri() != kSvgNamespace) {
            xml.skipCurrentElement();
            return;
        }
        if (name == u"style") {
            readCss(xml.readElementText());
            return;
        }
        if (name != u"svg" && name != u"g" && name != u"path" && name != u"rect" && name != u"polygon" &&
            name != u"polyline" && name != u"text") {
            xml.skipCurrentElement(); // title, desc, defs, metadata: nothing drawn
            return;
        }
        const QXmlStreamAttributes attrs = xml.attributes();
        State state = m_states.back();
        for (const QXmlStreamAttribute& a : attrs) {
            const QString key = a.name().toString();
            if (key != u"transform" && key != u"d" && key != u"points")
                state.style[key] = a.value().toString();
        }
        for (auto it = m_css[name].cbegin(); it != m_css[name].cend(); ++it)
            state.style[it.key()] = it.value();
        if (attrs.hasAttribute(QLatin1String("transform")))
            state.transform = parseTransform(attribute(attrs, "transform")) * state.transform;

        if (name == u"svg") {
            const QList<double> box = numbers(attribute(attrs, "viewBox"));
            if (box.size() == 4) m_out.viewBox = QRectF(box[0], box[1], box[2], box[3]);
            const auto length = [&](const char* key, double fallback) {
                const QString v = attribute(attrs, key);
                return v.isEmpty() || v.endsWith(u'%') ? fallback : v.toDouble();
            };
            m_out.size = QSizeF(length("width", m_out.viewBox ? m_out.viewBox->width() : 300),
                                length("height", m_out.viewBox ? m_out.viewBox->height() : 150));
        } else if (name == u"text") {
            recordText(state, attrs, xml.readElementText(QXmlStreamReader::IncludeChildElements));
            return; // readElementText consumed the end element
        } else if (name != u"g") {
            addShape(name, attrs, state);
        }
        m_states.push_back(state);
    }

    void readCss(const QString& css)
    {
        static const QRegularExpression rule(QStringLiteral(R"((\w+)\s*\{([^}]*)\})"));
        auto it = rule.globalMatch(css);
        while (it.hasNext()) {
            const auto m = it.next();
            for (const QString& decl : m.captured(2).split(u';', Qt::SkipEmptyParts)) {
                const qsizetype colon = decl.indexOf(u':');
                if (colon > 0)
                    m_css[m.captured(1)][decl.left(colon).trimmed()] = decl.mid(colon + 1).trimmed();
            }
        }
    }

    void recordText(const State& state, const QXmlStreamAttributes& attrs, const QString& content)
    {
        // Generous: glyphs of any sans-serif font fit in 0.65 em per character, 1 em above the baseline.
        const double size = state.style.value(QStringLiteral("font-size"), QStringLiteral("16")).toDouble();
        const double width = content.trimmed().size() * size * 0.65;
        double x = numbers(attribute(attrs, "x")).value(0);
        const double y = numbers(attribute(attrs, "y")).value(0);
        const QString anchor = state.style.value(QStringLiteral("text-anchor"));
        if (anchor == u"middle")
            x -= width / 2;
        else if (anchor == u"end")
            x -= width;
        const QRectF box(x - 2, y - 1.0 * size - 2, width + 4, 1.3 * size + 4);
        m_out.textBoxes.push_back(state.transform.mapRect(box));
    }

    void addShape(const QString& name, const QXmlStreamAttributes& attrs, const State& state)
    {
        Node node;
        if (name == u"path") {
            node = Node::path(attribute(attrs, "d"));
        } else if (name == u"rect") {
            node = Node::rect(attribute(attrs, "x").toDouble(), attribute(attrs, "y").toDouble(),
                              attribute(attrs, "width").toDouble(), attribute(attrs, "height").toDouble(),
                              attribute(attrs, "rx").toDouble(), attribute(attrs, "ry").toDouble());
        } else {
            const QList<double> v = numbers(attribute(attrs, "points"));
            std::vector<QPointF> points;
            for (qsizetype i = 0; i + 1 < v.size(); i += 2)
                points.emplace_back(v[i], v[i + 1]);
            node = name == u"polygon" ? Node::polygon(points) : Node::polyline(points);
        }
        const auto& st = state.style;
        node.style.fill = colour(st.value(QStringLiteral("fill"), QStringLiteral("black")));
        node.style.stroke = colour(st.value(QStringLiteral("stroke"), QStringLiteral("none")));
        node.style.strokeWidth = st.value(QStringLiteral("stroke-width"), QStringLiteral("1")).toDouble();
        const QString cap = st.value(QStringLiteral("stroke-linecap"));
        node.style.lineCap = cap == u"round"    ? LineCap::Round
                             : cap == u"square" ? LineCap::Square
                                                : LineCap::Butt;
        const QString join = st.value(QStringLiteral("stroke-linejoin"));
        node.style.lineJoin = join == u"round"   ? LineJoin::Round
                              : join == u"bevel" ? LineJoin::Bevel
                                                 : LineJoin::Miter;
        node.style.fillRule =
            st.value(QStringLiteral("fill-rule")) == u"evenodd" ? FillRule::EvenOdd : FillRule::NonZero;

        QTransform layerTransform;
        if (const auto t = asNodeTransform(state.transform))
            node.transform = *t;
        else
            layerTransform = state.transform;
        if (m_out.layers.empty() || m_out.layers.back().transform != layerTransform)
            m_out.layers.push_back({layerTransform, Scene{}});
        m_out.layers.back().scene.root.add(std::move(node));
    }

    LoadedSvg m_out;
    std::vector<State> m_states;
    QHash<QString, QHash<QString, QString>> m_css;
};

QImage render(const LoadedSvg& svg, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QTransform toPixels = svg.toPixels(size);
    for (const LoadedSvg::Layer& layer : svg.layers) {
        painter.setWorldTransform(layer.transform * toPixels);
        paintScene(layer.scene, painter);
    }
    return image;
}

// ---- the cases
// ------------------------------------------------------------------------------------------------

struct SuiteFile {
    QString suite;
    QString name; ///< without ".svg"
};

std::vector<SuiteFile> suiteFiles()
{
    std::vector<SuiteFile> files;
    for (const QString& suite : {QStringLiteral("resvg-shapes-path"), QStringLiteral("w3c-svg11-via-librsvg"),
                                 QStringLiteral("wpt"), QStringLiteral("local-extra")}) {
        const QDir dir(kDataDir + u'/' + suite);
        for (const QString& file : dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name)) {
            if (file.endsWith(u"-ref.svg")) continue;
            files.push_back({suite, file.chopped(4)});
        }
    }
    // Keeps the suite instantiated (and its skip visible) when the data is not there.
    if (files.empty()) files.push_back({});
    return files;
}

void PrintTo(const SuiteFile& f, std::ostream* os)
{
    *os << (f.suite + u'/' + f.name).toStdString();
}

class SvgPathConformance : public testing::TestWithParam<SuiteFile> {};

TEST_P(SvgPathConformance, RendersLikeTheReference)
{
    const SuiteFile& file = GetParam();
    if (file.suite.isEmpty())
        GTEST_SKIP() << "SVG path test data not found at " << kDataDir.toStdString()
                     << " (expected next to the repository, in shared/testdata/svg-paths)";
    const QString base = kDataDir + u'/' + file.suite + u'/' + file.name;
    const LoadedSvg svg = SvgLoader().load(base + QStringLiteral(".svg"));
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();

    QImage reference;
    if (file.suite == u"wpt") {
        // Reftests: the reference is another SVG, drawn by us as well.
        const LoadedSvg ref = SvgLoader().load(base + QStringLiteral("-ref.svg"));
        ASSERT_TRUE(ref.error.isEmpty()) << ref.error.toStdString();
        reference = render(ref, ref.size.toSize());
    } else if (file.suite == u"w3c-svg11-via-librsvg") {
        reference.load(base + QStringLiteral("-ref.png"));
    } else if (file.suite == u"local-extra") {
        // Another renderer's output rather than an independent reference; the suite's own rule is "no red".
        reference.load(base + QStringLiteral(".rsvg-convert-2.54.7.png"));
    } else {
        reference.load(base + QStringLiteral(".png"));
    }
    ASSERT_FALSE(reference.isNull()) << "no reference render for " << base.toStdString();
    const QImage ours = render(svg, reference.size());

    // The W3C files also draw captions in text, which we do not draw. Rather than compare only the pixels
    // our paths cover (which would miss a segment we fail to draw), the comparison covers everything except
    // generous boxes around the captions: a caption box rarely overlaps a path, and a path under one is still
    // judged everywhere else.
    const QTransform toPixels = svg.toPixels(reference.size());
    std::vector<QRect> textAreas;
    for (const QRectF& box : svg.textBoxes)
        textAreas.push_back(toPixels.mapRect(box).toAlignedRect());
    const auto inText = [&](int x, int y) {
        return std::any_of(textAreas.begin(), textAreas.end(),
                           [&](const QRect& r) { return r.contains(x, y); });
    };

    const int fuzzy = test::fuzzyDifference(ours, reference, 1, 48, inText);
    const int red = test::unexpectedRed(ours, reference, inText);
    const QString key = file.suite + u'/' + file.name;
    int maxFuzzy = kMaxFuzzyPixels;
    for (const Deviation& d : kExpectedDeviations) {
        if (key == QLatin1String(d.name)) {
            maxFuzzy = d.maxFuzzyPixels;
            std::cout << "expected deviation, " << fuzzy << " pixels differ: " << d.reason << '\n';
        }
    }
    EXPECT_EQ(red, 0) << "red shows where the test says nothing should";
    EXPECT_LE(fuzzy, maxFuzzy) << "pixels that differ beyond antialiasing";
}

std::string caseName(const testing::TestParamInfo<SuiteFile>& info)
{
    if (info.param.suite.isEmpty()) return "DataAbsent";
    QString name = info.param.suite.section(u'-', 0, 0) + u'_' + info.param.name;
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9]"));
    return name.replace(other, QStringLiteral("_")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(SvgSuites, SvgPathConformance, testing::ValuesIn(suiteFiles()), caseName);

} // namespace
} // namespace hl
