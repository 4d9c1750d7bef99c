#include "screens/main_screen.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace hl {

MainScreen::MainScreen(Navigation nav, QWidget* parent)
    : QWidget(parent)
    , m_nav(std::move(nav))
    , m_settings(new QToolButton(this))
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 0, 12, 0);
    bar->addStretch(1);
    m_settings->setObjectName(QStringLiteral("settingsButton"));
    m_settings->setText(QStringLiteral("\u2699"));
    m_settings->setAutoRaise(true);
    m_settings->setCursor(Qt::PointingHandCursor);
    m_settings->setFixedHeight(kTopBarHeight);
    bar->addWidget(m_settings);
    col->addLayout(bar);
    col->addStretch(1);
    connect(m_settings, &QToolButton::clicked, this, [this] { m_nav.navigate(Screen::Settings); });
}

} // namespace hl
