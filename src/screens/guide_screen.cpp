#include "screens/guide_screen.h"

namespace hl {

GuideScreen::GuideScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("guideScreen"));
}

} // namespace hl
