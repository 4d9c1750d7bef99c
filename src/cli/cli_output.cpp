/*
 * Checks the `--out` and `--size` options shared by the picture commands and writes a built scene
 * to disk. The two parsers report each problem through usageError and return nullopt, so callers
 * only return the usage status. writeScene first encodes the scene in memory, as SVG text or as
 * PNG bytes, then writes those bytes to the target in one step.
 */
#include "cli/cli_output.h"

#include "cli/cli_args.h"
#include "scene/scene_render.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

namespace hl {

namespace {
// Inclusive bounds for `--size`: 16 and 8192 pass, while 15 and 8193 are rejected.
constexpr int kMinSize = 16;
constexpr int kMaxSize = 8192;
constexpr int kDefaultSize = 1000;
} // namespace

std::optional<ImageOut> parseImageOutArg(const std::optional<QString>& given, CliContext& ctx)
{
    if (!given || given->isEmpty()) {
        usageError(ctx, QStringLiteral("--out FILE.png or FILE.svg is required"));
        return std::nullopt;
    }
    // The suffix is lowercased before the check, so "Out.PNG" is accepted as PNG while the path is
    // kept as given. Only the last suffix counts, so "a.svg.png" is a PNG.
    const QString suffix = QFileInfo(*given).suffix().toLower();
    if (suffix != u"png" && suffix != u"svg") {
        usageError(ctx, QStringLiteral("--out must end in .png or .svg, got '%1'").arg(*given));
        return std::nullopt;
    }
    return ImageOut{*given, suffix == u"svg"};
}

std::optional<int> parseSizeArg(const std::optional<QString>& given, CliContext& ctx)
{
    // Without `--size` the picture is 1000 px square. A value that is not a number is reported by
    // parseIntArg.
    if (!given) return kDefaultSize;
    const auto n = parseIntArg("--size", *given, ctx);
    if (!n) return std::nullopt;
    if (*n < kMinSize || *n > kMaxSize) {
        usageError(ctx,
                   QStringLiteral("--size must be %1 to %2, got %3").arg(kMinSize).arg(kMaxSize).arg(*n));
        return std::nullopt;
    }
    return n;
}

int writeScene(const Scene& scene, int size, const QColor& background, const ImageOut& out, CliContext& ctx)
{
    QByteArray bytes;
    // The SVG branch passes only the size to toSvg. The background colour is used for PNG output
    // alone.
    if (out.svg) {
        bytes = toSvg(scene, QSizeF(size, size)).toUtf8();
    } else {
        const QImage image = renderScene(scene, QSize(size, size), background);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // QSaveFile writes beside the target and renames over it, so an existing file is never left half-written.
    QSaveFile file(out.path);
    // A failed open, a short write or a failed commit each give status 1, with the reason in
    // ctx.error, rather than the usage status the argument checks give.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ctx.error = QStringLiteral("cannot write %1: %2").arg(out.path, file.errorString());
        return 1;
    }
    return 0;
}

} // namespace hl
