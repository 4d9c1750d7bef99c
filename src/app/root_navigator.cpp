#include "app/root_navigator.h"

#include "build_info.h"
#include "platform/freed_memory.h"
#include "ui/header_bar.h"
#include "ui/modal_overlay.h"
#include "ui/theme.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace hl {

RootNavigator::RootNavigator(ScreenFactory factory, TextSource texts, QWidget* parent)
    : QWidget(parent)
    , m_factory(std::move(factory))
    , m_texts(std::move(texts))
    , m_layout(new QVBoxLayout(this))
    , m_header(new HeaderBar(this))
{
    // It fills all of itself with the theme's opaque ground, so the window beneath need not be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_header);
    connect(m_header, &HeaderBar::backClicked, this, &RootNavigator::headerBack);
    addKeys();
    show(Screen::Main);
}

void RootNavigator::addKeys()
{
    const auto add = [this](QList<QKeySequence> keys, std::function<void()> go) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        // The whole window, wherever the focus is in it.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, go = std::move(go)] {
            if (!overlayOpen()) go();
        });
        addAction(action);
    };
    add({QKeySequence(Qt::Key_F1)}, [this] { navigate(Screen::Guide); });
    add({QKeySequence(Qt::CTRL | Qt::Key_Comma)}, [this] { navigate(Screen::Settings); });
    add({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)}, [this] { headerBack(); });
}

namespace {

// What a page key does to a scroll bar; nothing for other keys.
std::optional<QAbstractSlider::SliderAction> pageAction(const QKeyEvent& event)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return std::nullopt;
    switch (event.key()) {
    case Qt::Key_PageUp:
        return QAbstractSlider::SliderPageStepSub;
    case Qt::Key_PageDown:
        return QAbstractSlider::SliderPageStepAdd;
    case Qt::Key_Home:
        return QAbstractSlider::SliderToMinimum;
    case Qt::Key_End:
        return QAbstractSlider::SliderToMaximum;
    default:
        return std::nullopt;
    }
}

} // namespace

bool RootNavigator::overlayOpen() const
{
    const QList<ModalOverlay*> overlays = window()->findChildren<ModalOverlay*>();
    return std::any_of(overlays.begin(), overlays.end(), [](const ModalOverlay* o) { return o->isOpen(); });
}

void RootNavigator::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_current != Screen::Main &&
        !overlayOpen()) {
        headerBack();
        return;
    }
    // The page keys from the header (where entering a screen puts the focus) scroll the screen below it,
    // as they would from inside it.
    if (const auto action = pageAction(*event); action && m_current != Screen::Main && !overlayOpen()) {
        if (auto* area = m_content ? m_content->findChild<QAbstractScrollArea*>() : nullptr) {
            area->verticalScrollBar()->triggerAction(*action);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void RootNavigator::navigate(Screen screen)
{
    if (screen == m_current && m_content) return;
    show(screen);
}

void RootNavigator::show(Screen screen)
{
    // The old screen goes first so the new one never sees its state; deleteLater, because the call may come
    // from a button inside the screen that is being left.
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
        // What the screen held goes back to the system, not only to the heap.
        returnFreedMemorySoon();
    }
    m_current = screen;
    const Navigation nav{[this](Screen s) { navigate(s); }, [this] { goBack(); }};
    m_content = m_factory(screen, nav);
    m_content->setParent(this);
    m_layout->addWidget(m_content, 1);
    m_content->show();
    m_header->setVisible(screen != Screen::Main);
    // A screen of its own starts with the focus on its way back, so the keyboard is never left on the
    // screen just deleted; the ring shows only for someone who uses the keys.
    if (screen != Screen::Main) m_header->backButton()->setFocus(Qt::OtherFocusReason);
    refreshTexts();
    emit screenChanged(screen);
}

void RootNavigator::refreshTexts()
{
    const QString key = screenTitleKey(m_current);
    m_header->setTitle(key.isEmpty() ? QString() : m_texts(key));
    m_header->backButton()->setAccessibleName(m_texts(QStringLiteral("desktop.back")));
    if (QWidget* top = window(); top != this) {
        const QString product = QString::fromUtf8(build::kProductName);
        top->setWindowTitle(key.isEmpty() ? product
                                          : QStringLiteral("%1 \u2013 %2").arg(m_texts(key), product));
    }
}

void RootNavigator::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QColor bg = themeColor(ThemeColor::Bg);
    // Each rectangle filled on its own keeps Qt on its plain memory fills (see paintRectByRect).
    for (const QRect& r : event->region())
        p.fillRect(r, bg);
}

void RootNavigator::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) refreshTexts();
}

} // namespace hl
