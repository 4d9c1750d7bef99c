#pragma once

#include "ui/navigation.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QVBoxLayout;

namespace hl {

class HeaderBar;

/// Builds the content widget of a screen. The main and settings screens receive the navigation handle.
using ScreenFactory = std::function<QWidget*(Screen, const Navigation&)>;
/// A text of the interface in the current language, by message key.
using TextSource = std::function<QString(const QString& key)>;

/// Shows one screen at a time under an optional header bar, painted in the background of the theme in force.
///
/// A screen is built when it is shown and deleted when it is left, so its local state goes with it; what
/// must outlive a screen lives in the settings store and the language context.
class RootNavigator final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RootNavigator)

public:
    RootNavigator(ScreenFactory factory, TextSource texts, QWidget* parent = nullptr);

    Screen current() const { return m_current; }
    QWidget* currentWidget() const { return m_content; }
    HeaderBar* headerBar() const { return m_header; }

    void navigate(Screen screen);
    /// The handle's goBack: straight to "Main".
    void goBack() { navigate(Screen::Main); }
    /// The header's back arrow: Guide -> Settings -> Main.
    void headerBack() { navigate(backTarget(m_current)); }

    /// Re-reads the header's texts and the window title ("Settings – Horalume"; the product's name alone on
    /// the main screen); a change of language does it too.
    void refreshTexts();

signals:
    void screenChanged(hl::Screen screen);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    /// Escape goes back from Settings and the guide, as the header's arrow does; an open dialog takes its
    /// own Escape before it gets here.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show(Screen screen);
    /// The desktop's keys: F1 the guide, Ctrl+, Settings, Alt+Left (and a Back key) back.
    void addKeys();
    /// Whether a dialog or sheet is open in the window: the keys then leave the screen as it is, so nothing
    /// typed into it is dropped with it.
    bool overlayOpen() const;

    ScreenFactory m_factory;
    TextSource m_texts;
    Screen m_current = Screen::Main;
    QVBoxLayout* m_layout = nullptr;
    HeaderBar* m_header = nullptr;
    QPointer<QWidget> m_content;
};

} // namespace hl
