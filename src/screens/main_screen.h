#pragma once

#include "screens/navigation.h"
#include "screens/screen_services.h"
#include "settings/settings_store.h"

#include <QWidget>

class QToolButton;

namespace hl {

class DialWidget;

/// The screen with the dial, under a 44 px top bar whose "⚙" opens the settings.
class MainScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainScreen)

public:
    MainScreen(const ScreenServices& services, Navigation nav, QWidget* parent = nullptr);

    QToolButton* settingsButton() const { return m_settings; }
    DialWidget* dial() const { return m_dial; }

    static constexpr int kTopBarHeight = 44;
    /// The dial's share of the smaller side of the area below the top bar.
    static constexpr double kDialShare = 0.97;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Shows the store's theme, dial, rings and placement, as far as `fields` say they changed.
    void applySettings(hl::SettingsFields fields);
    void applyTheme();
    void layoutDial();

    ScreenServices m_services;
    Navigation m_nav;
    QToolButton* m_settings = nullptr;
    DialWidget* m_dial = nullptr;
};

} // namespace hl
