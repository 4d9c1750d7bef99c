/*
 * Renders the wallpaper picture, writes it as a PNG on a worker thread and drives the export sheet
 * that starts those writes. ExportDialog builds a column of labels, a live WallpaperPreview and
 * three ExportButtons, and takes its colours from the dial's palette in restyle and its texts from
 * the language in retext. A press goes saveToPictures or share → startWrite → worker thread →
 * finishWrite, with setBusy bracketing the run. An ExportNotice, parented to the owner, reports
 * the result. m_busy is the one flag that keeps a second write from starting while one runs.
 */
#include "screens/export_dialog.h"

#include "platform/clock.h"
#include "scene/scene_render.h"
#include "platform/second_ticker.h"
#include "i18n/language_context.h"
#include "util/css_color.h"

#include "build_info.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <memory>

namespace hl {

namespace {

// The export sheet takes the full width up to kMaxWidth (440 px), and at most 94 % of the height.
CardShape exportCardShape()
{
    CardShape shape;
    shape.widthShare = 1.0;
    shape.maxWidth = ExportDialog::kMaxWidth;
    shape.maxHeightShare = 0.94;
    shape.margins = QMargins(20, 20, 20, 20);
    shape.scrollShare = 0.9;
    shape.sideMargin = 24;
    return shape;
}

// The notice is narrower than the sheet: 80 % of the width, never more than 360 px.
CardShape noticeCardShape()
{
    CardShape shape;
    shape.widthShare = 0.8;
    shape.maxWidth = 360;
    shape.margins = QMargins(20, 20, 20, 16);
    shape.scrollShare = 0.7;
    return shape;
}

// Keeps the family and other traits of `base`, so only the size in pixels and the weight change.
QFont pixelFont(const QFont& base, int px, QFont::Weight weight = QFont::Normal)
{
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(weight);
    return f;
}

// Labels draw their text in the WindowText role, so changing that role recolours the text without
// a style sheet.
void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    widget->setPalette(pal);
}

// The sheet's buttons: a full-width rounded shape with its text centred; the save button shows a spinner
// instead of its text while an export runs.
class ExportButton final : public QAbstractButton {
public:
    // Every sheet button is drawn from one of these; paintEvent reads it on each paint.
    struct Look {
        QColor fill;   ///< invalid: none
        QColor border; ///< invalid: none
        QColor text;
        int textPx = 15;
        QFont::Weight weight = QFont::Bold;
        int padding = 13;
        int radius = 14;
    };

    explicit ExportButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // One turn of 0 to 360 degrees every 800 ms, and a loop count of -1 repeats it until
        // setSpinning(false) stops it.
        m_spin.setStartValue(0.0);
        m_spin.setEndValue(360.0);
        m_spin.setDuration(kSpinMs);
        m_spin.setLoopCount(-1);
        // Each new angle repaints the button, which is what makes the arc turn.
        connect(&m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        // Repaints on press and release so the dimmer pressed look appears and goes away at once.
        connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
        connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
    }

    void setLook(const Look& look)
    {
        m_look = look;
        setFont(pixelFont(font(), look.textPx, look.weight));
        updateGeometry();
        update();
    }
    void setSpinning(bool on)
    {
        // paintEvent decides between arc and text from this flag, not from the animation's state.
        m_spinning = on;
        if (on)
            m_spin.start();
        else
            m_spin.stop();
        update();
    }
    bool isSpinning() const { return m_spinning; }

    // The text's width plus padding on both sides. For example, a font 20 px high with a padding
    // of 13 gives 46 px.
    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        return {fm.horizontalAdvance(text()) + 2 * m_look.padding, fm.height() + 2 * m_look.padding};
    }
    // A width of 0 lets the layout narrow a button with a long label on a small sheet, while the
    // height stays that of sizeHint.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

    static constexpr int kSpinMs = 800;
    static constexpr int kSpinnerPx = 20;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A disabled button that keeps its text says so by fading; the spinner says it on its own.
        if (!isEnabled() && !m_spinning) p.setOpacity(0.5);
        // A pressed button dims to 0.6, which replaces the disabled fade.
        if (isDown()) p.setOpacity(0.6);
        // The half-pixel inset puts the 1 px border on pixel centres, so the edges stay sharp and
        // are not cut off.
        const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(m_look.border.isValid() ? QPen(m_look.border, 1) : QPen(Qt::NoPen));
        p.setBrush(m_look.fill.isValid() ? QBrush(m_look.fill) : QBrush(Qt::NoBrush));
        p.drawRoundedRect(shape, m_look.radius, m_look.radius);
        // The focus ring is drawn in the text colour, 2 px inside the shape, with its radius
        // reduced by the same 2 px to stay parallel.
        if (hasFocus()) {
            p.setPen(QPen(m_look.text, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(shape.adjusted(2, 2, -2, -2), m_look.radius - 2, m_look.radius - 2);
        }
        if (m_spinning) {
            // An 18 px box centred in the button, one pixel in from the 20 px spinner size, so the
            // 2.5 px pen stays inside it.
            const double s = kSpinnerPx;
            const QRectF box(rect().center().x() - s / 2 + 1, rect().center().y() - s / 2 + 1, s - 2, s - 2);
            p.setPen(QPen(m_look.text, 2.5, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so negating the
            // angle turns the arc clockwise. At 90° the start is -1440.
            const int start = -static_cast<int>(m_spin.currentValue().toDouble() * 16);
            // The arc covers 270°, and the 90° gap shows the turning.
            p.drawArc(box, start, 270 * 16);
            // While spinning, the label is not drawn.
            return;
        }
        p.setPen(m_look.text);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Return and Enter click the focused button. Every other key goes to the base class.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    Look m_look;
    bool m_spinning = false;
    QVariantAnimation m_spin;
};

// The picture as it will be saved, drawn at 210 px with 16 px rounded corners, redrawn on the shared second
// tick while it is on screen.
class WallpaperPreview final : public QWidget {
public:
    WallpaperPreview(const ScreenServices& services, QWidget* parent)
        : QWidget(parent)
        , m_services(services)
    {
        // Stays at 210 × 210; the layout centres it and never stretches it.
        setFixedSize(ExportDialog::kPreviewSize, ExportDialog::kPreviewSize);
    }
    void setDial(const WallpaperDial& dial)
    {
        m_dial = dial;
        // The next paint renders the new dial.
        update();
    }

    static constexpr int kCornerRadius = 16;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Renders at device pixels so the preview is sharp: 210 px at a ratio of 1.5 asks for 315
        // px. setDevicePixelRatio then maps the result back to 210 logical pixels.
        const double dpr = devicePixelRatioF();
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
        // The check keeps a second show from adding a second subscription. Each tick repaints, so
        // the hands follow the clock.
        if (!m_tick.isActive()) m_tick = m_services.ticker.subscribeTick([this] { update(); });
    }
    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        // Ending the subscription while hidden means no picture is rendered for a preview nobody
        // sees.
        m_tick.reset();
    }

private:
    ScreenServices m_services;
    WallpaperDial m_dial;
    TickSubscription m_tick;
};

// A short message after an export: its title, an optional body (the saved file's path, selectable so it can
// be copied) and "OK".
class ExportNotice final : public ModalOverlay {
public:
    // Built whole in the constructor. The caller only opens it, and "OK" closes it.
    ExportNotice(QWidget* owner, const ThemePalette& tc, const QString& title, const QString& body,
                 const QString& ok)
        : ModalOverlay(owner, noticeCardShape())
    {
        setObjectName(QStringLiteral("exportNotice"));
        setAccessibleName(title);
        setThemePalette(tc);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* heading = new QLabel(title, content);
        heading->setObjectName(QStringLiteral("noticeTitle"));
        heading->setFont(pixelFont(heading->font(), 17, QFont::Bold));
        heading->setAlignment(Qt::AlignCenter);
        heading->setWordWrap(true);
        setTextColor(heading, cssColor(tc.ink));
        column->addWidget(heading);
        auto* text = new QLabel(body, content);
        text->setObjectName(QStringLiteral("noticeBody"));
        text->setFont(pixelFont(text->font(), 13));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        // Plain text, so a path that contains markup characters is shown as it is.
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // An empty body hides the label, and the 8 px gap above it becomes 0.
        text->setVisible(!body.isEmpty());
        setTextColor(text, cssColor(tc.inkDim));
        column->addSpacing(body.isEmpty() ? 0 : 8);
        column->addWidget(text);
        column->addSpacing(18);
        auto* button = new ExportButton(content);
        button->setText(ok);
        button->setLook({.fill = cssColor(tc.gold),
                         .border = {},
                         .text = cssColor(tc.bg),
                         .textPx = 15,
                         .weight = QFont::Bold,
                         .padding = 11,
                         .radius = 14});
        column->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, &ModalOverlay::close);
        setContent(content);
    }

protected:
    // Once faded out it is of no more use.
    void hideEvent(QHideEvent* event) override
    {
        ModalOverlay::hideEvent(event);
        // It deletes itself only when the hide came from closing; a hide while isOpen still holds
        // keeps it.
        if (!isOpen()) deleteLater();
    }
};

} // namespace

// Copies the dial's choices and fixes the rest for a wallpaper: bgFill paints the whole square,
// and a default ArtTransform keeps the illustration at its designed place.
DialInputs wallpaperInputs(const WallpaperDial& dial, const Translator& translator, const QDateTime& now)
{
    DialInputs in;
    in.tc = dial.tc;
    in.layers = dial.layers;
    // An invalid viewDate means today, taken from `now`.
    in.viewDate = dial.viewDate.isValid() ? dial.viewDate : now;
    in.face = dial.face;
    in.verseOffset = dial.verseOffset;
    in.bgFill = true;
    in.artXform = ArtTransform{};
    in.translator = translator;
    in.calendar = dial.calendar;
    return in;
}

QImage renderWallpaper(const WallpaperDial& dial, const Translator& translator, const QDateTime& now,
                       int size)
{
    // The scene is built for `now` and rendered as a square of `size` pixels on each side.
    const DialScene built = buildDial(wallpaperInputs(dial, translator, now), now);
    return renderScene(built.scene, QSize(size, size));
}

QString wallpaperFileName(qint64 epochMs)
{
    // For example, an epochMs of 1500 gives the product id, "_1500.png".
    return QString::fromUtf8(build::kAppId) + u'_' + QString::number(epochMs) + QStringLiteral(".png");
}

bool writeWallpaperPng(const QImage& image, const QString& path)
{
    // A null image or an empty path fails before anything is touched on disk.
    if (image.isNull() || path.isEmpty()) return false;
    const QFileInfo info(path);
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be created
    // stops the write.
    if (!QDir().mkpath(info.absolutePath())) return false;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file beside `path`. commit replaces `path` with it only if
    // every step succeeded.
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The encoder streams into the temporary file; the bytes are never held whole in memory.
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        // Discards the temporary file, so a failed encode leaves nothing behind.
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
    // The lambda keeps a reference to `language`, which must outlive the returned destinations.
    // The texts are looked up each time the dialog opens, so they follow language changes.
    d.askSavePath = [&language](QWidget* parent, const QString& suggested) {
        QFileDialog dialog(parent, language.t(u"export.title"), suggested);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // A single PNG filter labelled in the current language. setDefaultSuffix adds ".png" when
        // the user types a name without one.
        dialog.setNameFilter(language.t(u"desktop.pngImage") + QStringLiteral(" (*.png)"));
        dialog.setDefaultSuffix(QStringLiteral("png"));
        dialog.selectFile(suggested);
        // Cancelling, or accepting with no file, gives an empty string, which share() treats as a
        // cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().constFirst();
    };
    return d;
}

// Starts with the desktop destinations; tests or other platforms can replace them with
// setDestinations.
ExportDialog::ExportDialog(const ScreenServices& services, QWidget* owner)
    : ModalOverlay(owner, exportCardShape())
    , m_services(services)
    , m_destinations(desktopExportDestinations(services.language))
    , m_owner(owner)
{
    setObjectName(QStringLiteral("exportDialog"));
    setBackdropOpacity(0.55);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Order of the column: title, tip, centred preview, then save, share and close with 8 px
    // between them.
    m_title = new QLabel(content);
    m_title->setFont(pixelFont(m_title->font(), 18, QFont::Bold));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    column->addSpacing(4);

    m_tip = new QLabel(content);
    m_tip->setFont(pixelFont(m_tip->font(), 12));
    m_tip->setAlignment(Qt::AlignCenter);
    m_tip->setWordWrap(true);
    m_tip->setContentsMargins(6, 0, 6, 0);
    column->addWidget(m_tip);
    column->addSpacing(14);

    auto* preview = new WallpaperPreview(services, content);
    m_preview = preview;
    column->addWidget(preview, 0, Qt::AlignHCenter);
    column->addSpacing(18);

    auto* save = new ExportButton(content);
    save->setObjectName(QStringLiteral("exportSave"));
    m_save = save;
    column->addWidget(save);
    column->addSpacing(8);
    auto* shareButton = new ExportButton(content);
    shareButton->setObjectName(QStringLiteral("exportShare"));
    m_share = shareButton;
    column->addWidget(shareButton);
    column->addSpacing(8);
    auto* closeButton = new ExportButton(content);
    closeButton->setObjectName(QStringLiteral("exportClose"));
    m_closeAction = closeButton;
    column->addWidget(closeButton);
    setContent(content);

    connect(m_save, &QAbstractButton::clicked, this, &ExportDialog::saveToPictures);
    connect(m_share, &QAbstractButton::clicked, this, &ExportDialog::share);
    connect(m_closeAction, &QAbstractButton::clicked, this, &ModalOverlay::close);
    // Texts follow a change of language while the sheet is open.
    connect(&services.language, &LanguageContext::languageChanged, this, &ExportDialog::retext);
    retext();
    // Colours come from m_dial.tc, which is the default palette until setDial.
    restyle();
}

ExportDialog::~ExportDialog()
{
    // The QPointer is null once the thread object has been deleted, so only a thread that still
    // exists is waited on. Waiting ensures the file is either complete or absent.
    if (m_worker) {
        m_worker->wait();
        delete m_worker.data();
    }
}

void ExportDialog::setDial(const WallpaperDial& dial)
{
    m_dial = dial;
    // m_preview is always the WallpaperPreview made in the constructor, which makes the cast hold.
    static_cast<WallpaperPreview*>(m_preview)->setDial(dial);
    // A new dial can bring a new palette, so the sheet and buttons are recoloured.
    restyle();
}

void ExportDialog::setDestinations(ExportDestinations destinations)
{
    m_destinations = std::move(destinations);
}

ModalOverlay* ExportDialog::notice() const
{
    // Null both once the notice has deleted itself and while it is closing.
    return m_notice && m_notice->isOpen() ? m_notice.data() : nullptr;
}

void ExportDialog::retext()
{
    const LanguageContext& lang = m_services.language;
    setAccessibleName(lang.t(u"export.title"));
    m_title->setText(lang.t(u"export.title"));
    m_tip->setText(lang.t(u"export.tip"));
    m_preview->setAccessibleName(lang.t(u"desktop.exportPreview"));
    m_save->setText(lang.t(u"export.save"));
    // Keeps the busy description right when the language changes during an export.
    m_save->setAccessibleDescription(m_busy ? lang.t(u"desktop.exporting") : QString());
    m_share->setText(lang.t(u"export.share"));
    m_closeAction->setText(lang.t(u"common.close"));
    m_preview->update();
}

void ExportDialog::restyle()
{
    const ThemePalette& tc = m_dial.tc;
    setThemePalette(tc);
    setTextColor(m_title, cssColor(tc.ink));
    setTextColor(m_tip, cssColor(tc.inkFaint));
    // Save is filled gold with text in the background colour, share is an outline, and close is a
    // smaller plain text in faint ink.
    static_cast<ExportButton*>(m_save)->setLook({.fill = cssColor(tc.gold),
                                                 .border = {},
                                                 .text = cssColor(tc.bg),
                                                 .textPx = 15,
                                                 .weight = QFont::Bold,
                                                 .padding = 13,
                                                 .radius = 14});
    static_cast<ExportButton*>(m_share)->setLook({.fill = {},
                                                  .border = cssColor(tc.line),
                                                  .text = cssColor(tc.ink),
                                                  .textPx = 15,
                                                  .weight = QFont::DemiBold,
                                                  .padding = 13,
                                                  .radius = 14});
    static_cast<ExportButton*>(m_closeAction)
        ->setLook({.fill = {},
                   .border = {},
                   .text = cssColor(tc.inkFaint),
                   .textPx = 14,
                   .weight = QFont::Normal,
                   .padding = 10,
                   .radius = 14});
}

void ExportDialog::setBusy(bool busy)
{
    m_busy = busy;
    static_cast<ExportButton*>(m_save)->setSpinning(busy);
    // Close stays enabled, so the sheet can be dismissed during a write.
    m_save->setEnabled(!busy);
    m_share->setEnabled(!busy);
    m_save->setAccessibleDescription(busy ? m_services.language.t(u"desktop.exporting") : QString());
}

void ExportDialog::saveToPictures()
{
    // A press while an earlier write still runs is ignored.
    if (m_busy) return;
    setBusy(true);
    const QString folder = m_destinations.picturesFolder ? m_destinations.picturesFolder() : QString();
    if (folder.isEmpty()) {
        // With no folder there is nothing to write into. finishWrite reports the failure, clears
        // the busy state and emits an empty path.
        finishWrite({}, false, true);
        return;
    }
    // For example, a folder of "/home/u/Pictures" gives "/home/u/Pictures/<id>_<ms>.png".
    startWrite(QDir(folder).filePath(wallpaperFileName(m_services.clock.epochMs())), true);
}

void ExportDialog::share()
{
    if (m_busy) return;
    // Busy is set before the save dialog runs, so both export buttons stay disabled while it is
    // open.
    setBusy(true);
    const QString folder = m_destinations.picturesFolder ? m_destinations.picturesFolder() : QString();
    const QString suggested = QDir(folder).filePath(wallpaperFileName(m_services.clock.epochMs()));
    const QString path =
        m_destinations.askSavePath ? m_destinations.askSavePath(window(), suggested) : QString();
    // A cancel only clears the busy state and emits an empty path, with no message.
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
    // Shared, because both the worker's lambda and the finished handler need the result, and
    // either may run last.
    auto ok = std::make_shared<bool>(false);
    // The worker only encodes and writes its copy of the picture, never touching the widgets.
    QThread* worker = QThread::create([picture, path, ok] { *ok = writeWallpaperPng(picture, path); });
    m_worker = worker;
    // The receiver lives on the GUI thread, so this handler runs there after the thread ends. That
    // is where the widgets can be updated.
    connect(worker, &QThread::finished, this, [this, worker, path, ok, announce] {
        worker->deleteLater();
        finishWrite(path, *ok, announce);
    });
    worker->start();
}

void ExportDialog::finishWrite(const QString& path, bool ok, bool announce)
{
    setBusy(false);
    const LanguageContext& lang = m_services.language;
    // A failure shows only the failed title. A success shows the Saved message with the path in
    // native separators, and only when announced.
    if (!ok)
        showNotice(lang.t(u"export.failed"), {});
    else if (announce)
        showNotice(lang.t(u"export.savedTitle"), QDir::toNativeSeparators(path));
    // Emitted last, after the busy state is cleared and any message has opened.
    emit exportFinished(ok ? path : QString());
}

void ExportDialog::showNotice(const QString& title, const QString& body)
{
    // With the owner gone there is no window to show a message over.
    if (!m_owner) return;
    // Only the latest export's message remains.
    if (m_notice) m_notice->deleteLater();
    // Parented to the owner rather than the dialog, so the message outlives a closed dialog.
    auto* notice = new ExportNotice(m_owner, m_dial.tc, title, body, m_services.language.t(u"common.ok"));
    m_notice = notice;
    notice->open();
}

} // namespace hl
