#pragma once

#include <QAbstractButton>
#include <QWidget>

class QLabel;

namespace hl {

/// The "‹" of the header: ink on the bar, dimmed to 0.2 opacity while held down.
class BackButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackButton)

public:
    explicit BackButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    static constexpr int kGlyphPx = 26;
    static constexpr int kPadding = 8;
    static constexpr double kPressedOpacity = 0.2;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The 52 px bar above the settings and guide screens, on the theme's `bg`: back arrow, then the screen's
/// title (17 px, weight 600, `ink`).
class HeaderBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeaderBar)

public:
    explicit HeaderBar(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    BackButton* backButton() const { return m_back; }

    static constexpr int kHeight = 52;
    static constexpr int kSideMargin = 12;
    static constexpr int kTitlePx = 17;

signals:
    void backClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BackButton* m_back = nullptr;
    QLabel* m_title = nullptr;
};

} // namespace hl
