#pragma once

#include "ui/metrics.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QMargins>
#include <QVariantAnimation>

#include <optional>

namespace hl {

/// The kinds of text button, each a look of its own; sizes come with each use.
enum class ButtonKind {
    Primary, ///< filled `gold`, text `bg`, bold: what a view is for (Save, Done, Share verse)
    Quiet,   ///< a 1 px `line` outline, text `ink`, semi-bold: the choice beside a primary one
    Link,    ///< its text alone, in a colour of its own: back links, Delete, Close
    Pill,    ///< rounded and checkable, a chip or a toggle: filled `gold` with `bg` text while checked
};

/// How a button looks and how big it is. The named constructors give each kind's look at the sizes most
/// uses have; a use that differs sets the fields it needs.
struct ButtonStyle {
    ButtonKind kind = ButtonKind::Primary;
    double textPx = metrics::kTextLabel;
    int weight = metrics::kBold;
    QMargins padding{14, 13, 14, 13};
    double radius = metrics::kRadiusButton;
    ThemeColor text = ThemeColor::Bg;
    std::optional<ThemeColor> fill = ThemeColor::Gold;
    std::optional<ThemeColor> border = std::nullopt;
    ThemeColor checkedText = ThemeColor::Bg;
    std::optional<ThemeColor> checkedFill = ThemeColor::Gold;
    std::optional<ThemeColor> checkedBorder = ThemeColor::Gold;
    Qt::Alignment align = Qt::AlignHCenter;
    double pressedOpacity = 0.7;

    static ButtonStyle primary(double px = metrics::kTextLabel, int padY = 13,
                               double radius = metrics::kRadiusButton);
    /// A primary button that deletes or ends something for good: `red` with white text.
    static ButtonStyle destructive(double px = metrics::kTextLabel, int padY = 13,
                                   double radius = metrics::kRadiusButton);
    static ButtonStyle quiet(double px = metrics::kTextLabel, int padY = 13,
                             double radius = metrics::kRadiusButton);
    static ButtonStyle link(ThemeColor color, double px = metrics::kTextLabel,
                            int weight = metrics::kRegular);
    /// A chip: `line` outline, `inkDim` text at 13 px, 14 × 8 px inside.
    static ButtonStyle pill();
};

/// A text button of one of the kinds above. Its text wraps when the button is narrower than the text; it
/// answers the pointer, Space and Enter, fades while held down, shows half faded while disabled, and draws
/// the focus ring while the keyboard is in use. `setBusy` shows a turning spinner in place of the text.
class Button final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Button)

public:
    explicit Button(const ButtonStyle& style, const QString& text = {}, QWidget* parent = nullptr);

    void setButtonStyle(const ButtonStyle& style);
    const ButtonStyle& buttonStyle() const { return m_style; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static constexpr int kSpinMs = 800;
    static constexpr int kSpinnerPx = 20;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int textFlags() const;
    /// The height of the text wrapped at `width`.
    int textHeight(int width) const;

    ButtonStyle m_style;
    bool m_busy = false;
    QVariantAnimation m_spin;
};

} // namespace hl
