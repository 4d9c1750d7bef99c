#pragma once

#include "dial/dial_builder.h"
#include "screens/sheets/sheets.h"
#include "settings/settings_store.h"
#include "ui/navigation.h"
#include "ui/screen_services.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractButton;

namespace hl {

class AdjustMode;
class AppearancePanel;
class Button;
class CalendarDialog;
class Card;
class DialWidget;
class Dock;
class GestureArea;
class GlyphButton;
class ModalOverlay;
class PrayerTimer;
class TextBlock;
class Timer;
class ViewZoom;
class ZoomView;

/// The screen with the dial: the top bar ("🕊" prayer timer, "◐" appearance, "⚙" settings), the stage
/// with the zoomable live dial and the preview banner, the dock with the date and the layer toggles, and the
/// overlays the screen owns (sheets, appearance panel, calendar, prayer timer). In adjust mode drag and
/// pinch place the illustration instead.
///
/// Its local state (verse offset, adjust mode, dock, zoom, open overlays) starts afresh each time the screen
/// is shown; what must last lives in the store. When the prayer timer's indicator shows, the preview banner
/// moves down beneath it, so the two never cover each other.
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
    GlyphButton* deskButton() const { return m_deskButton; }
    DialWidget* dial() const { return m_dial; }
    ZoomView* zoomView() const { return m_zoomView; }
    ViewZoom* viewZoom() const { return m_zoom.get(); }
    Dock* dock() const { return m_dock; }
    QWidget* revealStrip() const { return m_revealStrip; }
    QWidget* previewBanner() const;
    QAbstractButton* previewBackButton() const;
    QWidget* adjustBar() const;
    GestureArea* stage() const { return m_stage; }
    GestureArea* adjustLayer() const;
    /// Made when first asked for.
    ModalOverlay* sheetHost();
    ModalOverlay* appearanceOverlay();
    AppearancePanel* appearancePanel() const { return m_panel; }
    /// The calendar and the timer, once first opened.
    CalendarDialog* calendar() const { return m_calendar; }
    PrayerTimer* prayerTimer() const { return m_timer; }
    int verseOffset() const { return m_verseOffset; }
    bool isAdjusting() const;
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

    /// Desk mode lends the live dial to a window of its own and gives it back; the dial keeps its state
    /// and its tick. While it is lent, a tap on one of its parts asks for its sheet through
    /// `sheetRequested` instead of opening it on this screen, and the view's zoom and adjust mode rest.
    DialWidget* lendDial();
    void takeBackDial();
    bool isDialLent() const;

    static constexpr double kDialShare = 0.97;

signals:
    /// The top bar's desk button or Ctrl+D: the user asks for the dial alone on the desktop.
    void deskRequested();
    void sheetRequested(const hl::SheetRequest& request);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildTopBar();
    void buildStage();
    void buildDock();
    void applySettings(hl::SettingsFields fields);
    void retranslate();
    void applyViewDate();
    void layoutParts();
    void placeDock();
    void showSheet(const SheetRequest& request);
    void armMidnight();
    bool isShowingToday() const;

    ScreenServices m_services;
    Navigation m_nav;
    FaceStyle m_face;

    QWidget* m_topBar = nullptr;
    GlyphButton* m_timerButton = nullptr;
    GlyphButton* m_appearanceButton = nullptr;
    GlyphButton* m_settingsButton = nullptr;
    GlyphButton* m_deskButton = nullptr;
    GestureArea* m_stage = nullptr;
    ZoomView* m_zoomView = nullptr;
    DialWidget* m_dial = nullptr;
    std::unique_ptr<ViewZoom> m_zoom;
    Card* m_banner = nullptr;
    TextBlock* m_bannerLabel = nullptr;
    Button* m_bannerBack = nullptr;
    Dock* m_dock = nullptr;
    QWidget* m_revealStrip = nullptr;
    AdjustMode* m_adjust = nullptr;
    ModalOverlay* m_sheetHost = nullptr;
    ModalOverlay* m_appearance = nullptr;
    AppearancePanel* m_panel = nullptr;
    CalendarDialog* m_calendar = nullptr;
    PrayerTimer* m_timer = nullptr;

    QSize m_stageSize;
    int m_verseOffset = 0;
    std::optional<SheetRequest> m_sheet;
    /// At local midnight the shown day stops being today: the banner and the readout follow.
    std::unique_ptr<Timer> m_midnight;
};

} // namespace hl
