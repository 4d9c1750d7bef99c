#include "ui/language_events.h"

#include "i18n/language_context.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace hl {

void announceLanguageChange()
{
    // Qt posts this event when a translator is installed, which would leave a frame in the old language;
    // sent now, every widget has its new texts before anything paints. A widget hands it on to its children.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows << w;
    QEvent change(QEvent::LanguageChange);
    for (const QPointer<QWidget>& w : windows)
        if (w) QCoreApplication::sendEvent(w, &change);
}

void followLanguage(const LanguageContext& language, QObject* context)
{
    QObject::connect(&language, &LanguageContext::languageChanged, context, &announceLanguageChange);
}

} // namespace hl
