#pragma once

#include "dial/dial_builder.h"
#include "screens/navigation.h"
#include "screens/screen_services.h"
#include "screens/sheets.h"
#include "settings/settings_store.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace hl {

class AppearancePanel;
class CalendarDialog;
class PrayerTimer;
class Dock;
class DialWidget;
class GestureArea;
class GlyphButton;
class ModalOverlay;
class Timer;
class ViewZoom;
class ZoomView;

/// The screen with the dial: the top bar ("🕊" prayer timer, "◐" appearance, "⚙" settings), the stage with
/// the zoomable live dial and the preview banner, the dock with the date and the layer toggles, and the
/// overlays the screen owns (sheets, appearance panel). In adjust mode drag and pinch place the illustration
/// instead.
///
/// Its local state (verse offset, adjust mode, dock, zoom, open overlays) starts afresh each time the screen
/// is shown; what must last lives in the store.
class MainScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainScreen)

public:
    MainScreen(const ScreenServices& services, Navigation nav, QWidget* parent = nullptr);
    ~MainScreen() override;

    // The parts, for tests and tools.
    GlyphButton* timerButton() const { return m_timerButton; }
    GlyphButton* appearanceButton() const { return m_appearanceButton; }
    GlyphButton* settingsButton() const { return m_settingsButton; }
    DialWidget* dial() const { return m_dial; }
    ZoomView* zoomView() const { return m_zoomView; }
    ViewZoom* viewZoom() const { return m_zoom.get(); }
    Dock* dock() const { return m_dock; }
    QWidget* revealStrip() const { return m_revealStrip; }
    QWidget* previewBanner() const { return m_banner; }
    QWidget* adjustBar() const { return m_adjustBar; }
    GestureArea* stage() const { return m_stage; }
    GestureArea* adjustLayer() const { return m_adjustLayer; }
    ModalOverlay* sheetHost() const { return m_sheetHost; }
    ModalOverlay* appearanceOverlay() const { return m_appearance; }
    AppearancePanel* appearancePanel() const { return m_panel; }
    int verseOffset() const { return m_verseOffset; }
    bool isAdjusting() const { return m_adjusting; }
    /// The dial's side in px: 0.97 × the stage's smaller side.
    int dialSize() const;

    /// What a tap on the dial does (see the pick table); ignored while a gesture of the view is active.
    void handlePick(const PickRecord& pick);
    void setAdjusting(bool on);
    void openAppearance();
    /// The entry points of the dialogs this screen owns.
    void openPrayerTimer();
    /// On the month last shown, or on the day view of `day`.
    void openCalendar(std::optional<QDate> day = std::nullopt);

    static constexpr int kTopBarHeight = 44;
    static constexpr double kDialShare = 0.97;
    /// How often a drag of the illustration writes its placement to storage, at most.
    static constexpr int kPlacementWriteMs = 250;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTopBar();
    void buildStage();
    void buildDock();
    void buildAdjust();
    void buildOverlays();
    void applySettings(hl::SettingsFields fields);
    void applyTheme();
    void applyTexts();
    void applyViewDate();
    void layoutParts();
    void placeDock();
    void showSheet(const SheetRequest& request);
    void armMidnight();
    void moveArt(const ArtTransformPatch& patch, bool gestureEnded);
    bool isShowingToday() const;

    ScreenServices m_services;
    Navigation m_nav;
    ThemePalette m_palette;
    FaceStyle m_face;

    QWidget* m_topBar = nullptr;
    GlyphButton* m_timerButton = nullptr;
    GlyphButton* m_appearanceButton = nullptr;
    GlyphButton* m_settingsButton = nullptr;
    GestureArea* m_stage = nullptr;
    ZoomView* m_zoomView = nullptr;
    DialWidget* m_dial = nullptr;
    std::unique_ptr<ViewZoom> m_zoom;
    QWidget* m_banner = nullptr;
    QLabel* m_bannerLabel = nullptr;
    QPushButton* m_bannerBack = nullptr;
    Dock* m_dock = nullptr;
    QWidget* m_revealStrip = nullptr;
    QWidget* m_adjustBar = nullptr;
    QLabel* m_adjustHint = nullptr;
    QPushButton* m_adjustReset = nullptr;
    QPushButton* m_adjustDone = nullptr;
    GestureArea* m_adjustLayer = nullptr;
    ModalOverlay* m_sheetHost = nullptr;
    ModalOverlay* m_appearance = nullptr;
    AppearancePanel* m_panel = nullptr;
    CalendarDialog* m_calendar = nullptr;
    PrayerTimer* m_timer = nullptr;

    QSize m_stageSize;
    int m_verseOffset = 0;
    bool m_adjusting = false;
    ArtTransform m_adjustStart;
    std::unique_ptr<Timer> m_placementWrite;
    bool m_placementDirty = false;
    std::optional<SheetRequest> m_sheet;
    /// At local midnight the shown day stops being today: the banner and the readout follow.
    std::unique_ptr<Timer> m_midnight;
};

} // namespace hl
