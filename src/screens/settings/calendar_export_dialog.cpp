/*
 * Runs the calendar-export sheet: a title, a hint, a reminders switch in a bordered card, a Save
 * button and a Close link. Save takes the year from the services' clock, gets a folder and a path
 * from the two destination hooks, builds a CalendarFileRequest from the stored settings and hands
 * it to writeCalendarFile. The result goes to the FileNotice and out through exportFinished. The
 * hooks start as the desktop ones, can be replaced with setDestinations and are read again on
 * every press. Texts are set by retext at construction and again on each language change.
 */
#include "screens/settings/calendar_export_dialog.h"

#include "calendar/calendar_file.h"
#include "i18n/language_context.h"
#include "platform/clock.h"
#include "platform/url_opener.h"
#include "screens/export/export_dialog.h"
#include "settings/settings_store.h"
#include "ui/accessible_parts.h"
#include "ui/button.h"
#include "ui/card.h"
#include "ui/column.h"
#include "ui/confirm_dialog.h"
#include "ui/settings_row.h"
#include "ui/text.h"
#include "ui/toggle_switch.h"

#include "build_info.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace hl {

namespace {

using namespace metrics;

// The sheet is as wide as the window allows, up to kMaxWidth, with both the height share and the
// scroll share at 94 % and 20 px of inner margin on every side.
CardShape calendarExportShape()
{
    CardShape shape;
    shape.widthShare = 1.0;
    shape.maxWidth = CalendarExportDialog::kMaxWidth;
    shape.maxHeightShare = 0.94;
    shape.margins = QMargins(20, 20, 20, 20);
    shape.scrollShare = 0.94;
    shape.sideMargin = 24;
    return shape;
}

} // namespace

// askSavePath captures `language` by reference, so the LanguageContext must outlive the returned
// hooks. Its caption and file filter are translated when the save dialog opens, not when the hooks
// are made, so a language change in between is honoured.
CalendarExportDestinations desktopCalendarDestinations(const LanguageContext& language)
{
    CalendarExportDestinations d;
    d.documentsFolder = [] {
        // writableLocation can return an empty string when no Documents location is known; the
        // check covers that case as well as a path that is not a folder.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The dialog opens where the file is proposed; a Documents folder that was never made is no place.
        return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
    };
    // Whatever getSaveFileName returns is passed straight back, including the empty string it
    // gives on cancel, which save reads as "nothing to do".
    d.askSavePath = [&language](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, language.t(u"settings.exportCalendar"), suggested,
                                            language.t(u"desktop.icsFile") + QStringLiteral(" (*.ics)"));
    };
    return d;
}

// The app id comes from build::kAppId, not from the product name. The year range is inclusive, so
// with kYears at 5 the second year is firstYear + 4.
QString CalendarExportDialog::fileName(int firstYear)
{
    return QStringLiteral("%1_%2-%3.ics")
        .arg(QString::fromUtf8(build::kAppId))
        .arg(firstYear)
        .arg(firstYear + kYears - 1);
}

// The notice is built on `owner` rather than on this sheet, so it can still be shown after save
// has closed the sheet.
CalendarExportDialog::CalendarExportDialog(const ScreenServices& services, QWidget* owner)
    : ModalOverlay(owner, calendarExportShape())
    , m_services(services)
    , m_destinations(desktopCalendarDestinations(services.language))
    , m_notice(owner, services.language, services.urlOpener, QStringLiteral("calendarExportNotice"))
{
    setObjectName(QStringLiteral("calendarExportDialog"));

    auto* content = new QWidget;
    ColumnLayout column(content);
    m_title = new TextBlock(QString(), textStyle(kTextTitle, ThemeColor::Ink, kBold), Qt::AlignHCenter);
    column.add(m_title);
    markDialogTitle(m_title);
    m_tip = new TextBlock(QString(), textStyle(kTextCaption, ThemeColor::InkFaint, kRegular, 18),
                          Qt::AlignHCenter);
    m_tip->setContentsMargins(6, 0, 6, 0);
    markDialogMessage(m_tip);
    column.add(m_tip, 4);
    // A settings card would vanish on the sheet, which has its colour; a rule all round sets the option off.
    auto* card = new Card({.border = ThemeColor::Line, .radius = SettingsCard::kCornerRadius});
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    m_remindersRow = new SettingsRow(SettingsRow::Kind::Control, card);
    m_reminders = new ToggleSwitch(m_remindersRow);
    m_reminders->setObjectName(QStringLiteral("includeReminders"));
    m_remindersRow->setControl(m_reminders);
    // The reminders row is the card's only row, so it is also its last.
    m_remindersRow->setLast(true);
    cardLayout->addWidget(m_remindersRow);
    column.add(card, 16);
    m_save = new Button(ButtonStyle::primary());
    m_save->setObjectName(QStringLiteral("calendarExportSave"));
    column.add(m_save, 18);
    ButtonStyle close = ButtonStyle::link(ThemeColor::InkFaint, kTextBody);
    close.padding = QMargins(10, 10, 10, 10);
    close.radius = kRadiusCard;
    close.align = Qt::AlignHCenter;
    m_closeAction = new Button(close);
    m_closeAction->setObjectName(QStringLiteral("calendarExportClose"));
    m_closeAction->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column.add(m_closeAction, 8);
    setContent(content);

    connect(m_save, &QAbstractButton::clicked, this, &CalendarExportDialog::save);
    connect(m_closeAction, &QAbstractButton::clicked, this, &ModalOverlay::close);
    // Whether there is anything to include is read each time the dialog opens; the reminders are personal,
    // so they go into a file only when asked for.
    connect(this, &ModalOverlay::opened, this, [this] {
        // The switch keeps its state between openings while reminders exist; it is forced off only
        // when the list is empty.
        const bool any = !m_services.store.settings().reminders.isEmpty();
        m_reminders->setEnabled(any);
        if (!any) m_reminders->setChecked(false);
    });
    // Called here so the texts exist before the first LanguageChange event arrives.
    retext();
}

// Both hooks are replaced together. An unset hook is allowed: save then uses an empty folder, or
// treats the missing dialog as a cancel.
void CalendarExportDialog::setDestinations(CalendarExportDestinations destinations)
{
    m_destinations = std::move(destinations);
}

QAbstractButton* CalendarExportDialog::saveButton() const
{
    return m_save;
}

QAbstractButton* CalendarExportDialog::closeAction() const
{
    return m_closeAction;
}

ConfirmDialog* CalendarExportDialog::notice() const
{
    return m_notice.openNotice();
}

// The base class handles the event first; only a language change re-reads the texts.
void CalendarExportDialog::changeEvent(QEvent* event)
{
    ModalOverlay::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retext();
}

void CalendarExportDialog::retext()
{
    const LanguageContext& lang = m_services.language;
    m_title->setPlain(lang.t(u"settings.exportCalendar"));
    m_tip->setPlain(lang.t(u"settings.exportCalendarHint"));
    m_remindersRow->setLabel(lang.t(u"settings.exportCalendarReminders"));
    m_reminders->setAccessibleName(lang.t(u"settings.exportCalendarReminders"));
    m_save->setText(lang.t(u"common.save"));
    m_closeAction->setText(lang.t(u"common.close"));
}

void CalendarExportDialog::save()
{
    // The range starts at the calendar year of the current date: on any day of 2026 the file
    // covers 2026 to 2030.
    const int firstYear = m_services.clock.now().date().year();
    // A missing folder hook gives an empty folder instead of a call through an empty
    // std::function.
    const QString folder = m_destinations.documentsFolder ? m_destinations.documentsFolder() : QString();
    const QString suggested = QDir(folder).filePath(fileName(firstYear));
    // window() puts the save dialog on the top-level window rather than on this overlay.
    const QString path =
        m_destinations.askSavePath ? m_destinations.askSavePath(window(), suggested) : QString();
    // On cancel the sheet stays open, no notice is shown, and exportFinished reports an empty
    // path.
    if (path.isEmpty()) {
        emit exportFinished({});
        return;
    }
    // The request is built only after a path is chosen, from the settings as they stand at that
    // moment.
    const Settings& s = m_services.store.settings();
    const CalendarFileRequest request{.firstYear = firstYear,
                                      .years = kYears,
                                      .calendar = calendarChoices(s),
                                      .reminders = m_reminders->isChecked() ? s.reminders : QList<Reminder>(),
                                      .tr = m_services.language.translator(),
                                      .stamp = m_services.clock.now()};
    const WriteFailure failure = writeCalendarFile(path, request);
    // On success the sheet closes first and the notice then names the file. On failure the sheet
    // stays open, so Save can be pressed again.
    if (failure == WriteFailure::None) {
        close();
        showSaved(path);
    } else {
        showFailed(failure);
    }
    // Reached on success and on failure; the cancel path above emits its own empty result, so
    // every press ends with exactly one exportFinished.
    emit exportFinished(failure == WriteFailure::None ? path : QString());
}

void CalendarExportDialog::showSaved(const QString& path)
{
    m_notice.showSaved(m_services.language.t(u"settings.exportCalendarSaved"), path);
}

void CalendarExportDialog::showFailed(WriteFailure failure)
{
    // exportFailureReason turns the failure kind into a translated reason, which is shown under
    // the translated heading.
    m_notice.showFailed(m_services.language.t(u"settings.exportCalendarFailed"),
                        exportFailureReason(failure, m_services.language));
}

} // namespace hl
