#pragma once

#include "dial/dial_builder.h"
#include "platform/file_replace.h"

#include <QDateTime>
#include <QImage>
#include <QString>

namespace hl {

/// What a wallpaper shows: the dial as the user set it up. The illustration of an illustrated dial always
/// stands at its designed place and size, whatever placement the window uses.
struct Wallpaper {
    ThemePalette tc = getThemePalette(kDefaultThemeKey);
    Layers layers = Layers::defaults();
    QDateTime viewDate; ///< the date shown; invalid shows the day of `now`
    FaceStyle face = faceStyleOf(kDefaultFaceKey);
    int verseOffset = 0;
    CalendarChoices calendar = {}; ///< the tradition and transfers the calendar follows
};

/// The side of an exported picture in pixels: one pixel per unit of the dial's drawing.
inline constexpr int kWallpaperSize = 1000;

/// The dial inputs of a wallpaper at `now`: the whole square painted in `bg` first (so the corners outside
/// the disc are `bg`, never transparent), the designed illustration placement, the texts of `translator`.
DialInputs wallpaperInputs(const Wallpaper& wallpaper, const Translator& translator, const QDateTime& now);

/// The wallpaper as a scene, as it looks at `now`: what the export dialog saves and `horalume-cli render`
/// writes, as PNG or SVG.
Scene wallpaperScene(const Wallpaper& wallpaper, const Translator& translator, const QDateTime& now);

/// The wallpaper as it looks at `now`, `size` × `size` pixels.
QImage renderWallpaper(const Wallpaper& wallpaper, const Translator& translator, const QDateTime& now,
                       int size = kWallpaperSize);

/// The file name of an export made at `epochMs` (milliseconds since the Unix epoch): the product's id, "_",
/// the number in plain decimal digits, ".png" ("horalume_1745150400000.png").
QString wallpaperFileName(qint64 epochMs);

/// Writes `image` as a PNG file at `path` through a temporary file that replaces `path` only once complete,
/// creating the folder when missing. On failure says why (an image that cannot be encoded is Other); then
/// nothing is left at `path` or beside it that was not there before. Safe to call from any thread.
WriteFailure writeWallpaperPng(const QImage& image, const QString& path);

} // namespace hl
