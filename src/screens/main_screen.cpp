#include "screens/main_screen.h"

#include "platform/second_ticker.h"
#include "ui/dial_widget.h"
#include "i18n/language_context.h"
#include "settings/settings_store.h"
#include "theme/themes.h"

#include <QToolButton>

namespace hl {

MainScreen::MainScreen(const ScreenServices& services, Navigation nav, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_nav(std::move(nav))
    , m_settings(new QToolButton(this))
    , m_dial(new DialWidget(services.ticker, services.clock, this))
{
    m_settings->setObjectName(QStringLiteral("settingsButton"));
    m_settings->setText(QStringLiteral("\u2699"));
    m_settings->setAutoRaise(true);
    m_settings->setCursor(Qt::PointingHandCursor);
    m_settings->setFocusPolicy(Qt::TabFocus);
    connect(m_settings, &QToolButton::clicked, this, [this] { m_nav.navigate(Screen::Settings); });

    m_dial->setTranslator(services.language.translator());
    connect(&services.language, &LanguageContext::languageChanged, this,
            [this] { m_dial->setTranslator(m_services.language.translator()); });
    applySettings(SettingsField::Theme | SettingsField::Face | SettingsField::Layers |
                  SettingsField::ArtXforms);
    connect(&services.store, &SettingsStore::changed, this, &MainScreen::applySettings);
}

void MainScreen::applySettings(SettingsFields fields)
{
    const SettingsStore& store = m_services.store;
    if (fields.testFlag(SettingsField::Theme)) applyTheme();
    if (fields.testFlag(SettingsField::Face)) m_dial->setFace(renderStyleOf(store.settings().faceKey));
    if (fields.testFlag(SettingsField::Layers)) m_dial->setLayers(store.settings().layers);
    // The placement belongs to the dial, so a new dial brings its own.
    if (fields & (SettingsField::Face | SettingsField::ArtXforms))
        m_dial->setArtXform(store.currentArtXform());
}

void MainScreen::applyTheme()
{
    const ThemePalette& tc = getThemePalette(m_services.store.settings().themeKey);
    m_dial->setThemePalette(tc);
    m_settings->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: none;"
                                             " font-size: 22px; padding: 0 8px; }"
                                             "QToolButton:pressed { color: %2; }")
                                  .arg(tc.ink, tc.inkFaint));
}

void MainScreen::resizeEvent(QResizeEvent*)
{
    layoutDial();
}

void MainScreen::layoutDial()
{
    const QSize bar = m_settings->sizeHint();
    m_settings->setGeometry(width() - bar.width() - 12, 0, bar.width(), kTopBarHeight);
    const int areaTop = kTopBarHeight;
    const int areaHeight = std::max(0, height() - areaTop);
    const int side = static_cast<int>(kDialShare * std::min(width(), areaHeight));
    m_dial->setGeometry((width() - side) / 2, areaTop + (areaHeight - side) / 2, side, side);
}

} // namespace hl
