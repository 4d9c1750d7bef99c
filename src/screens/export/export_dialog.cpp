/*
 * A modal card for exporting the dial as a wallpaper PNG: a live preview, a button that saves
 * straight into the Pictures folder, a share button that asks for a path first, and a close link.
 * Either button marks the dialog busy and renders the picture on the GUI thread. The PNG is then
 * encoded and written on a worker QThread, whose finished signal leads to finishWrite. finishWrite
 * clears busy, shows a notice on failure (or, for a plain save, on success) and emits
 * exportFinished with the path, or an empty string when nothing was written. The folder lookup and
 * the save dialog are replaceable functions held in ExportDestinations.
 */
#include "screens/export/export_dialog.h"

#include "i18n/language_context.h"
#include "platform/clock.h"
#include "platform/second_ticker.h"
#include "platform/url_opener.h"
#include "ui/accessible_parts.h"
#include "ui/button.h"
#include "ui/column.h"
#include "ui/confirm_dialog.h"
#include "ui/text.h"

#include "build_info.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace hl {

namespace {

using namespace metrics;

// The card's geometry; fitPreview reads the same values, so the overlay and the preview sizing
// always agree on margins and shares.
CardShape exportCardShape()
{
    CardShape shape;
    shape.widthShare = 1.0;
    shape.maxWidth = ExportDialog::kMaxWidth;
    shape.maxHeightShare = 0.94;
    shape.margins = QMargins(20, 20, 20, 20);
    shape.scrollShare = 0.94;
    shape.sideMargin = 24;
    return shape;
}

// The picture as it will be saved, drawn at its size with 16 px rounded corners, redrawn on the shared second
// tick while it is on screen.
class WallpaperPreview final : public QWidget {
public:
    WallpaperPreview(const ScreenServices& services, QWidget* parent)
        : QWidget(parent)
        , m_services(services)
    {
        setSide(ExportDialog::kPreviewSize);
    }
    void setDial(const Wallpaper& dial)
    {
        m_dial = dial;
        update();
    }
    void setSide(int side) { setFixedSize(side, side); }

    static constexpr int kCornerRadius = 16;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double dpr = devicePixelRatioF();
        // Rendered at device pixels, then tagged with the ratio: a 300 px preview at ratio 1.5
        // asks for a 450 px image that still paints across 300 logical px.
        QImage picture = renderWallpaper(m_dial, m_services.language.translator(), m_services.clock.now(),
                                         static_cast<int>(std::lround(width() * dpr)));
        picture.setDevicePixelRatio(dpr);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Painting the picture as the brush of a rounded shape gives smooth corners, which a clip would not.
        p.setBrush(QBrush(picture));
        p.drawRoundedRect(rect(), kCornerRadius, kCornerRadius);
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // A hidden preview holds no subscription (hideEvent resets it), so only a visible one
        // repaints each second; the check keeps an active subscription from being replaced.
        if (!m_tick.isActive()) m_tick = m_services.ticker.subscribeTick([this] { update(); });
    }
    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        m_tick.reset();
    }

private:
    ScreenServices m_services;
    Wallpaper m_dial;
    TickSubscription m_tick;
};

} // namespace

// Empty for None and Other; showFailed takes an empty reason to mean that nothing specific is
// known.
QString exportFailureReason(WriteFailure failure, const LanguageContext& language)
{
    switch (failure) {
    case WriteFailure::NoRoom:
        return language.t(u"export.noRoom");
    case WriteFailure::NoPermission:
        return language.t(u"export.noPermission",
                          {{QStringLiteral("name"), QString::fromUtf8(build::kProductName)}});
    case WriteFailure::NoFolder:
        return language.t(u"export.noFolder");
    case WriteFailure::None:
    case WriteFailure::Other:
        break;
    }
    return {};
}

ExportDestinations desktopExportDestinations(const LanguageContext& language)
{
    ExportDestinations d;
    d.picturesFolder = [] {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        // A system without a Pictures folder of its own still has a home.
        if (folder.isEmpty()) folder = QDir::homePath();
        return folder;
    };
    // The lambda keeps a reference to `language`, so that context must outlive these destinations.
    d.askSavePath = [&language](QWidget* parent, const QString& suggested) {
        // The platform's own dialog where there is one; it opens in the folder, on the proposed name.
        QDir().mkpath(QFileInfo(suggested).absolutePath());
        return QFileDialog::getSaveFileName(parent, language.t(u"export.title"), suggested,
                                            language.t(u"desktop.pngImage") + QStringLiteral(" (*.png)"));
    };
    return d;
}

ExportDialog::ExportDialog(const ScreenServices& services, QWidget* owner)
    : ModalOverlay(owner, exportCardShape())
    , m_services(services)
    , m_destinations(desktopExportDestinations(services.language))
    , m_notice(owner, services.language, services.urlOpener, QStringLiteral("exportNotice"))
{
    setObjectName(QStringLiteral("exportDialog"));
    setBackdropOpacity(0.55);

    auto* content = new QWidget;
    ColumnLayout column(content);
    m_title = new TextBlock(QString(), textStyle(kTextTitle, ThemeColor::Ink, kBold), Qt::AlignHCenter);
    column.add(m_title);
    markDialogTitle(m_title);
    m_tip = new TextBlock(QString(), textStyle(kTextCaption, ThemeColor::InkFaint, kRegular, 18),
                          Qt::AlignHCenter);
    markDialogMessage(m_tip);
    m_tip->setContentsMargins(6, 0, 6, 0);
    column.add(m_tip, 4);
    auto* preview = new WallpaperPreview(services, content);
    m_preview = preview;
    column.space(14);
    column.layout()->addWidget(preview, 0, Qt::AlignHCenter);
    m_save = new Button(ButtonStyle::primary());
    m_save->setObjectName(QStringLiteral("exportSave"));
    column.add(m_save, 18);
    m_share = new Button(ButtonStyle::quiet());
    m_share->setObjectName(QStringLiteral("exportShare"));
    column.add(m_share, 8);
    ButtonStyle close = ButtonStyle::link(ThemeColor::InkFaint, kTextBody);
    close.padding = QMargins(10, 10, 10, 10);
    close.radius = kRadiusCard;
    close.align = Qt::AlignHCenter;
    m_closeAction = new Button(close);
    m_closeAction->setObjectName(QStringLiteral("exportClose"));
    m_closeAction->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column.add(m_closeAction, 8);
    setContent(content);

    connect(m_save, &QAbstractButton::clicked, this, &ExportDialog::saveToPictures);
    connect(m_share, &QAbstractButton::clicked, this, &ExportDialog::share);
    connect(m_closeAction, &QAbstractButton::clicked, this, &ModalOverlay::close);
    retext();
}

// A QThread must not be destroyed while it runs, so this waits for the write to end. The queued
// finish handler, which would call deleteLater, is dropped together with this dialog, so the
// thread is deleted here instead.
ExportDialog::~ExportDialog()
{
    if (m_worker) {
        m_worker->wait();
        delete m_worker.data();
    }
}

void ExportDialog::setDial(const Wallpaper& dial)
{
    m_dial = dial;
    // m_preview is stored as a plain QWidget, so the cast relies on it always being the
    // WallpaperPreview made in the constructor.
    static_cast<WallpaperPreview*>(m_preview)->setDial(dial);
}

void ExportDialog::setDestinations(ExportDestinations destinations)
{
    m_destinations = std::move(destinations);
}

QAbstractButton* ExportDialog::saveButton() const
{
    return m_save;
}

QAbstractButton* ExportDialog::shareButton() const
{
    return m_share;
}

QAbstractButton* ExportDialog::closeAction() const
{
    return m_closeAction;
}

ConfirmDialog* ExportDialog::notice() const
{
    return m_notice.openNotice();
}

void ExportDialog::changeEvent(QEvent* event)
{
    ModalOverlay::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retext();
}

void ExportDialog::resizeEvent(QResizeEvent* event)
{
    ModalOverlay::resizeEvent(event);
    fitPreview();
}

void ExportDialog::fitPreview()
{
    // A short window keeps every button in sight: the preview gives up what the sheet lacks.
    auto* preview = static_cast<WallpaperPreview*>(m_preview);
    const CardShape shape = exportCardShape();
    // Worked case: at a height of 700 px, room is 658 − 40 = 618. If the other rows need 400 px,
    // the preview gets 218 before the clamp to kMinPreviewSize..kPreviewSize.
    const int room =
        static_cast<int>(shape.maxHeightShare * height()) - shape.margins.top() - shape.margins.bottom();
    const int innerWidth =
        std::min(kMaxWidth, width() - 2 * shape.sideMargin) - shape.margins.left() - shape.margins.right();
    // The content is measured at its current size, so the preview's present height is subtracted
    // to leave only the other rows; max(1, …) keeps a very narrow window from passing a width of
    // zero or less.
    const int others = heightAt(content(), std::max(1, innerWidth)) - preview->height();
    preview->setSide(std::clamp(room - others, kMinPreviewSize, kPreviewSize));
}

void ExportDialog::retext()
{
    const LanguageContext& lang = m_services.language;
    m_title->setPlain(lang.t(u"export.title"));
    m_tip->setPlain(lang.t(u"export.tip"));
    m_preview->setAccessibleName(lang.t(u"desktop.exportPreview"));
    m_save->setText(lang.t(u"export.save"));
    // Re-applied from m_busy so that a language change during a write keeps the "exporting"
    // description.
    m_save->setAccessibleDescription(m_busy ? lang.t(u"desktop.exporting") : QString());
    m_share->setText(lang.t(u"export.share"));
    m_closeAction->setText(lang.t(u"common.close"));
    m_preview->update();
}

void ExportDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setBusy(busy);
    m_save->setEnabled(!busy);
    m_share->setEnabled(!busy);
    m_save->setAccessibleDescription(busy ? m_services.language.t(u"desktop.exporting") : QString());
}

void ExportDialog::saveToPictures()
{
    // A second press while a write is running does nothing; only one worker exists at a time.
    if (m_busy) return;
    setBusy(true);
    const QString folder = m_destinations.picturesFolder ? m_destinations.picturesFolder() : QString();
    if (folder.isEmpty()) {
        // With no folder to write into, no thread is started; the failure path runs at once and
        // shows the NoFolder reason.
        finishWrite({}, WriteFailure::NoFolder, true);
        return;
    }
    startWrite(QDir(folder).filePath(wallpaperFileName(m_services.clock.epochMs())), true);
}

void ExportDialog::share()
{
    if (m_busy) return;
    setBusy(true);
    const QString folder = m_destinations.picturesFolder ? m_destinations.picturesFolder() : QString();
    const QString suggested = QDir(folder).filePath(wallpaperFileName(m_services.clock.epochMs()));
    const QString path =
        m_destinations.askSavePath ? m_destinations.askSavePath(window(), suggested) : QString();
    // A cancelled save dialog is not a failure: busy is cleared and exportFinished is emitted with
    // an empty path, with no notice shown.
    if (path.isEmpty()) {
        setBusy(false);
        emit exportFinished({});
        return;
    }
    startWrite(path, false);
}

void ExportDialog::startWrite(const QString& path, bool announce)
{
    // The hands show the moment of the press. Drawing needs the fonts of this thread; only the encoding and
    // the write, the slow part, go to the worker.
    const QImage picture = renderWallpaper(m_dial, m_services.language.translator(), m_services.clock.now());
    // Starts as Other, so a write that never reports leaves a generic failure. The pointer is
    // shared because the worker writes the result and the finish handler reads it, which happens
    // only after the thread has finished.
    auto failure = std::make_shared<WriteFailure>(WriteFailure::Other);
    QThread* worker =
        QThread::create([picture, path, failure] { *failure = writeWallpaperPng(picture, path); });
    m_worker = worker;
    connect(worker, &QThread::finished, this, [this, worker, path, failure, announce] {
        // deleteLater, not delete, because this runs inside a slot of the thread's own finished
        // signal.
        worker->deleteLater();
        finishWrite(path, *failure, announce);
    });
    worker->start();
}

void ExportDialog::finishWrite(const QString& path, WriteFailure failure, bool announce)
{
    setBusy(false);
    const bool ok = failure == WriteFailure::None;
    // Failures always show a notice; success shows one only for saveToPictures, because share
    // passes announce as false.
    if (!ok)
        showFailed(failure);
    else if (announce)
        showSaved(path);
    emit exportFinished(ok ? path : QString());
}

void ExportDialog::showSaved(const QString& path)
{
    m_notice.showSaved(m_services.language.t(u"export.savedTitle"), path);
}

void ExportDialog::showFailed(WriteFailure failure)
{
    const LanguageContext& lang = m_services.language;
    // "Try again" helps only where nothing better is known; a full disk stays full.
    const QString reason = exportFailureReason(failure, lang);
    // Without a specific reason, the generic "failed" text is used; with one, the "not saved"
    // title is shown alongside the reason.
    m_notice.showFailed(reason.isEmpty() ? lang.t(u"export.failed") : lang.t(u"export.notSaved"), reason);
}

} // namespace hl
