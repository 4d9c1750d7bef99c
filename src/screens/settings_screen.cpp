/*
 * Builds a small settings screen: a single guide button in a column with 16 px margins and a
 * stretch below it, whose click asks the navigation to show the guide screen.
 */
#include "screens/settings_screen.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace hl {

SettingsScreen::SettingsScreen(Navigation nav, const QString& guideLabel, QWidget* parent)
    : QWidget(parent)
    , m_nav(std::move(nav))
    , m_guide(new QPushButton(guideLabel, this))
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    m_guide->setObjectName(QStringLiteral("guideRow"));
    m_guide->setCursor(Qt::PointingHandCursor);
    col->addWidget(m_guide);
    col->addStretch(1);
    connect(m_guide, &QPushButton::clicked, this, [this] { m_nav.navigate(Screen::Guide); });
}

} // namespace hl
