#pragma once

#include "settings/settings_store.h"
#include "ui/navigation.h"
#include "ui/screen_services.h"

#include <QMap>
#include <QWidget>

class QAbstractButton;

namespace hl {

class CalendarExportDialog;
class ChoiceDialog;
class ExportDialog;
class LanguageDialog;
class LegalSheet;
class PageColumn;
class SettingsCard;
class SettingsRow;
class TextBlock;
class ToggleSwitch;

/// The settings screen under the header: a column at most 600 px wide, centred, of titled cards (the dial of
/// the day, the church year, reminders, the language, help, about), on the theme's `bg`. It follows every
/// change of the store and of the language at once, and owns its dialogs (the language, the three choices of
/// the church year, the wallpaper and calendar exports) and the privacy and licence texts, which start closed
/// each time it is shown. A switch row changes its field at once; a row that shows a choice opens a dialog
/// of its answers.
class SettingsScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsScreen)

public:
    /// The rows, top to bottom.
    enum class Item {
        RandomFace,
        ChurchYear,
        MoreFeasts,
        SeasonRing,
        Hemisphere,
        ExportCalendar,
        RemindersWhenClosed,
        Language,
        Export,
        Guide,
        Privacy,
        Terms,
        Version,
        Data
    };

    SettingsScreen(const ScreenServices& services, Navigation nav, QWidget* parent = nullptr);
    ~SettingsScreen() override;

    SettingsRow* row(Item item) const;
    /// Every row in screen order.
    const QList<SettingsRow*>& rows() const { return m_rows; }
    /// The section titles in screen order.
    const QList<TextBlock*>& sectionTitles() const { return m_sectionTitles; }
    /// The cards in screen order, one per section.
    const QList<SettingsCard*>& cards() const { return m_cards; }
    QAbstractButton* guideRow() const;
    ToggleSwitch* randomFaceSwitch() const { return switchOf(Item::RandomFace); }
    /// The switch of a switch row; null for another row.
    ToggleSwitch* switchOf(Item item) const;
    /// The dialog of the answers of ChurchYear, SeasonRing or Hemisphere; null for another row.
    ChoiceDialog* choiceDialog(Item item) const;
    CalendarExportDialog* calendarExportDialog() const { return m_calendarExportDialog; }
    LanguageDialog* languageDialog() const { return m_languageDialog; }
    ExportDialog* exportDialog() const { return m_exportDialog; }
    /// The privacy policy or the terms of use, as the Privacy and Terms rows open them.
    LegalSheet* legalSheet() const { return m_legal; }
    /// The column that holds the sections.
    QWidget* column() const;

    static constexpr int kTopMargin = 12;
    static constexpr int kSectionSideMargin = 16;
    static constexpr int kSectionBottomMargin = 24;
    static constexpr int kTitleIndent = 4;
    static constexpr int kTitleGap = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void activate(Item item);
    void retext();
    void applySettings(hl::SettingsFields fields);
    /// The answer in force of each choice row whose field is among `fields`, as its value and as its
    /// dialog's mark.
    void showChoices(hl::SettingsFields fields);
    void updateExportDial();

    ScreenServices m_services;
    Navigation m_nav;
    PageColumn* m_page = nullptr;
    QList<SettingsRow*> m_rows;
    QList<Item> m_items;
    QList<TextBlock*> m_sectionTitles;
    QList<QString> m_sectionKeys;
    QList<SettingsCard*> m_cards;
    QMap<Item, ToggleSwitch*> m_switches;
    QMap<Item, ChoiceDialog*> m_choiceDialogs;
    LanguageDialog* m_languageDialog = nullptr;
    ExportDialog* m_exportDialog = nullptr;
    CalendarExportDialog* m_calendarExportDialog = nullptr;
    LegalSheet* m_legal = nullptr;
    /// The face key the export's style was computed for, so it is recomputed only when the dial changes.
    QString m_exportFaceKey;
    FaceStyle m_exportFace;
};

} // namespace hl
