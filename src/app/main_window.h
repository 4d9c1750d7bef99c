#pragma once

#include <QList>
#include <QMainWindow>
#include <QRect>

#include <memory>
#include <optional>

class QAction;
class QMenu;

namespace hl {

class Clock;
class KeyValueStorage;
class RootNavigator;
class Timer;
class Translator;

/// Where the window was left: its inner rectangle in logical pixels of the desktop (the normal rectangle
/// while maximised) and whether it was maximised.
struct WindowPlace {
    QRect rect;
    bool maximized = false;

    bool operator==(const WindowPlace&) const = default;
};

/// The stored form: compact JSON {"x","y","w","h"} plus "maximized": true when it was.
QString windowPlaceToJson(const WindowPlace& place);
/// Nothing for text that is not such a record, has a missing or fractional field, or a rectangle smaller than
/// the window's minimum size.
std::optional<WindowPlace> windowPlaceFromJson(const QString& text);
/// Whether `rect` lies wholly inside one of the `areas` (the screens' available areas).
bool fitsOnAScreen(const QRect& rect, const QList<QRect>& areas);

/// The one window, titled with the product name, 760 x 900 centred at the first start, at least 380 x 480,
/// no upper bound. With a storage it remembers where the user left it, under kGeometryKey.
class MainWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    /// `storage` and `clock`, which must outlive the window, remember its place; without either nothing is
    /// remembered.
    explicit MainWindow(RootNavigator* navigator, KeyValueStorage* storage = nullptr,
                        const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    RootNavigator* navigator() const { return m_navigator; }
    /// Names the window's actions in the language of `tr`.
    void setTexts(const Translator& tr);

    static constexpr QSize kInitialSize{760, 900};
    static constexpr QSize kMinimumSize{380, 480};
    /// The storage key of the window's place.
    static constexpr const char* kGeometryKey = "window";
    /// How long the window rests after a move or resize before its place is written: dragging writes once.
    static constexpr int kSaveDelayMs = 500;

    /// Puts the window where the user left it when that rectangle still fits on a present screen's available
    /// area; otherwise at its initial size in the middle of its screen's available area, shrinking it only
    /// when that area is smaller (a 768-pixel laptop panel) so the title bar never starts off-screen.
    void placeInitially();
    /// Shows the window, out of the minimised state, raised and active: another start of the program asked.
    void bringToFront();
    /// Writes the window's place at once unless it is the place last written, restored, or chosen at the
    /// start. Closing the window and quitting do this.
    void saveGeometryNow();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WindowPlace currentPlace() const;
    void scheduleSave();

    RootNavigator* m_navigator;
    QAction* m_quit = nullptr;
    QMenu* m_fileMenu = nullptr;
    KeyValueStorage* m_storage = nullptr;
    std::unique_ptr<Timer> m_saveTimer;
    /// The stored text that matches the window's place: written, restored or first chosen last.
    QString m_savedPlace;
    /// Where the program put the window's frame, and its inner size, when no stored place was usable; until
    /// the window leaves it, there is nothing to write.
    std::optional<QRect> m_chosenPlace;
};

} // namespace hl
