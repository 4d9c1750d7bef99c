#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

class QWidget;

namespace hl {

/// A palette colour string ("#rrggbb", "rgba(...)", "#rrggbbaa") as a style-sheet colour. Style sheets read
/// eight hex digits with the alpha first, so every colour goes through here rather than in as written.
QString qssColor(QStringView paletteColor);

/// The widget's font at `px` logical pixels, `weight` (CSS numbers) and `letterSpacing` px.
QFont pixelFont(const QWidget* widget, double px, int weight = 400, double letterSpacing = 0);

} // namespace hl
