#include "screens/sheets.h"

#include "i18n/language_context.h"
#include "util/css_color.h"

#include <QLabel>

namespace hl {

// Until the sheets are drawn, the host names the part that was tapped.
QWidget* createSheet(const SheetRequest& request, const ScreenServices&, const ThemePalette& palette,
                     std::function<void(const Verse&)>)
{
    static const char* const kNames[] = {"feast", "season", "month", "days", "weekdays", "prayer hours",
                                         "today", "verse"};
    auto* label = new QLabel(QString::fromLatin1(kNames[static_cast<int>(request.kind)]));
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 20px;").arg(palette.ink));
    return label;
}

} // namespace hl
