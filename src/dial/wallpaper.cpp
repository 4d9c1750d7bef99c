/*
 * Turns a Wallpaper into dial inputs, then a scene, then a square image, and writes such images as
 * PNG files. renderWallpaper builds the scene from wallpaperInputs at `now` and paints it at
 * `size` × `size` over the theme's `bg` colour. writeWallpaperPng encodes the whole image in
 * memory before handing the bytes to replaceFile.
 */
#include "dial/wallpaper.h"

#include "scene/scene_render.h"
#include "util/css_color.h"

#include "build_info.h"

#include <QBuffer>
#include <QImageWriter>

namespace hl {

DialInputs wallpaperInputs(const Wallpaper& wallpaper, const Translator& translator, const QDateTime& now)
{
    DialInputs in;
    in.tc = wallpaper.tc;
    in.layers = wallpaper.layers;
    // An invalid viewDate falls back to `now`, so an unset date shows the day of the export.
    in.viewDate = wallpaper.viewDate.isValid() ? wallpaper.viewDate : now;
    in.face = wallpaper.face;
    in.verseOffset = wallpaper.verseOffset;
    in.bgFill = true;
    // A default transform, not the window's placement, keeps the illustration at its designed
    // place and size.
    in.artXform = ArtTransform{};
    in.translator = translator;
    in.calendar = wallpaper.calendar;
    return in;
}

Scene wallpaperScene(const Wallpaper& wallpaper, const Translator& translator, const QDateTime& now)
{
    return buildDial(wallpaperInputs(wallpaper, translator, now), now).scene;
}

QImage renderWallpaper(const Wallpaper& wallpaper, const Translator& translator, const QDateTime& now,
                       int size)
{
    return renderScene(wallpaperScene(wallpaper, translator, now), QSize(size, size),
                       cssColor(wallpaper.tc.bg));
}

QString wallpaperFileName(qint64 epochMs)
{
    return QString::fromUtf8(build::kAppId) + u'_' + QString::number(epochMs) + QStringLiteral(".png");
}

WriteFailure writeWallpaperPng(const QImage& image, const QString& path)
{
    if (image.isNull() || path.isEmpty()) return WriteFailure::Other;
    // Encoded whole first, so that the one replacement that tells a full disk from a missing folder writes
    // it; a writer streaming into the file learns only that something failed.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return WriteFailure::Other;
    return replaceFile(path, bytes);
}

} // namespace hl
