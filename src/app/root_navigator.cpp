#include "app/root_navigator.h"

#include "ui/header_bar.h"
#include "ui/theme.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace hl {

RootNavigator::RootNavigator(ScreenFactory factory, TextSource texts, QWidget* parent)
    : QWidget(parent)
    , m_factory(std::move(factory))
    , m_texts(std::move(texts))
    , m_layout(new QVBoxLayout(this))
    , m_header(new HeaderBar(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_header);
    connect(m_header, &HeaderBar::backClicked, this, &RootNavigator::headerBack);
    show(Screen::Main);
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
    }
    m_current = screen;
    const Navigation nav{[this](Screen s) { navigate(s); }, [this] { goBack(); }};
    m_content = m_factory(screen, nav);
    m_content->setParent(this);
    m_layout->addWidget(m_content, 1);
    m_content->show();
    m_header->setVisible(screen != Screen::Main);
    refreshTexts();
    emit screenChanged(screen);
}

void RootNavigator::refreshTexts()
{
    const QString key = screenTitleKey(m_current);
    m_header->setTitle(key.isEmpty() ? QString() : m_texts(key));
    m_header->backButton()->setAccessibleName(m_texts(QStringLiteral("desktop.back")));
}

void RootNavigator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), themeColor(ThemeColor::Bg));
}

void RootNavigator::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) refreshTexts();
}

} // namespace hl
