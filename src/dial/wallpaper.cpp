#include "dial/wallpaper.h"

#include "scene/scene_render.h"
#include "util/css_color.h"

#include "build_info.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace hl {

DialInputs wallpaperInputs(const Wallpaper& wallpaper, const Translator& translator, const QDateTime& now)
{
    DialInputs in;
    in.tc = wallpaper.tc;
    in.layers = wallpaper.layers;
    in.viewDate = wallpaper.viewDate.isValid() ? wallpaper.viewDate : now;
    in.face = wallpaper.face;
    in.verseOffset = wallpaper.verseOffset;
    in.bgFill = true;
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

bool writeWallpaperPng(const QImage& image, const QString& path)
{
    if (image.isNull() || path.isEmpty()) return false;
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The encoder streams into the temporary file; the bytes are never held whole in memory.
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace hl
