#include "screens/sheets/sheet_parts.h"

#include "ui/accessible_parts.h"
#include "ui/text.h"

namespace hl {

TextBlock* sheetHeader(const QString& title, const QString& captionEn)
{
    auto* header = new TextBlock(
        {TextRun{.text = title,
                 .style = textStyle(metrics::kTextSheetTitle, ThemeColor::Ink, metrics::kSemiBold)},
         TextRun::spacer(10),
         TextRun{.text = captionEn.toUpper(),
                 .style = textStyle(metrics::kTextCaption, ThemeColor::Gold, metrics::kRegular, 0, 1.5)}});
    header->setObjectName(QStringLiteral("sheetHeader"));
    // The caption repeats the title in English capitals for the eye; read out it would say it twice.
    header->setAccessibleName(title);
    markDialogTitle(header);
    header->setContentsMargins(0, 0, kCloseButtonRoom, 0);
    return header;
}

QString shortDate(QDate date)
{
    return QStringLiteral("%1/%2").arg(date.month()).arg(date.day());
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace hl
