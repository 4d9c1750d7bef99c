#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace hl {

struct AppContext;
class DeskWindow;
class MainScreen;
class MainWindow;

/// Desk mode on the application's side: swaps the full window for the dial alone on the desktop and back.
/// The main screen lends its live dial to the desk window and takes it back, so the dial keeps its state,
/// its tick and the settings it follows; the store remembers which of the two was shown, for the next start.
///
/// Ctrl+D in the window and the main screen's desk button enter it; the desk window's double-click, Escape
/// and "Open Horalume" leave it, the full window coming back where it was. Its "Prayer timer" opens the
/// timer in the full window, where there is room for it. Must be destroyed before the window.
class DeskMode final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeskMode)

public:
    DeskMode(AppContext& context, MainWindow& window, QObject* parent = nullptr);
    ~DeskMode() override;

    bool isActive() const { return m_lender != nullptr; }
    /// The desk window, once desk mode was first entered.
    DeskWindow* deskWindow() const { return m_desk.get(); }

    /// The desk window while desk mode is on, else the full window.
    QWidget* shownWindow() const;

    void enter();
    void leave();
    /// At start: the desk dial when the program was left in desk mode, else the window.
    void showAtStart();
    /// Another start of the program asks for it: whichever is shown comes to the front.
    void bringToFront();

private:
    void placeDesk();
    void followMainScreen();

    AppContext& m_context;
    MainWindow& m_window;
    std::unique_ptr<DeskWindow> m_desk;
    QPointer<MainScreen> m_lender;
    QList<QMetaObject::Connection> m_links;
};

} // namespace hl
