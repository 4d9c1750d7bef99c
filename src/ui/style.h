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

/// Whether `widget` should draw its focus ring: it has the focus and the keyboard brought it there (a click
/// gives the focus too, but a ring after every click is noise).
bool showsFocusRing(const QWidget* widget);

} // namespace hl
