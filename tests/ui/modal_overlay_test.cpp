/*
 * Checks ModalOverlay from the outside. Once opened from a screen widget, it should cover the
 * whole window, focus the card's first control, keep Tab inside the card, and close on Escape or a
 * backdrop click but not on clicks inside. The tests also check that it sizes and centres its card
 * from the window and is deleted along with its owner. Fades run on a manual clock, so advancing
 * the frames by kFadeMs finishes them without waiting.
 */
#include "ui/modal_overlay.h"

#include "support/manual_animation_driver.h"
#include "support/manual_clock.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace hl {
namespace {

// A window with a button beneath, and a screen widget inside it that owns the overlay.
struct Fixture {
    // The layout reparents beneath and screen into the window; waiting until the window is active
    // lets focus changes and key clicks land.
    Fixture()
    {
        window.resize(760, 900);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(beneath);
        layout->addWidget(screen);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The buttons are parented to the content and also kept in inCard for the focus checks; the
    // minimum height sets how tall the content asks to be.
    QWidget* cardWith(int buttons, int height = 100)
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        for (int i = 0; i < buttons; ++i)
            inCard << new QPushButton(QStringLiteral("b%1").arg(i), content);
        for (QPushButton* b : inCard)
            layout->addWidget(b);
        content->setMinimumHeight(height);
        return content;
    }

    // frames is built from clock, and members are built in declaration order, so clock must stay
    // declared above it.
    test::ManualClock clock;
    test::ManualAnimationDriver frames{clock};
    QWidget window;
    QPushButton* beneath = new QPushButton(QStringLiteral("beneath"));
    QWidget* screen = new QWidget;
    QList<QPushButton*> inCard;
};

TEST(ModalOverlay, OpensOverTheWindowAndClosesOnBackdropOrEscapeButNotInside)
{
    Fixture f;
    ModalOverlay overlay(f.screen);
    overlay.setContent(f.cardWith(2));
    QSignalSpy closed(&overlay, &ModalOverlay::closed);
    overlay.open();
    f.frames.advance(ModalOverlay::kFadeMs);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.geometry(), f.window.rect()) << "covers the whole window, not only its owner";
    EXPECT_EQ(QApplication::focusWidget(), f.inCard[0]) << "the card's first control takes the focus";

    QTest::mouseClick(&overlay, Qt::LeftButton, {}, overlay.cardGeometry().center());
    QTest::mouseClick(f.inCard[1], Qt::LeftButton);
    EXPECT_EQ(closed.count(), 0) << "clicks inside the card never close it";
    f.inCard[0]->setFocus();

    QTest::keyClick(f.inCard[0], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.inCard[1]);
    QTest::keyClick(f.inCard[1], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.inCard[0]) << "Tab goes round inside the card";
    QTest::keyClick(f.inCard[0], Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), f.inCard[1]);

    QTest::keyClick(f.inCard[1], Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(overlay.isOpen());
    EXPECT_TRUE(overlay.isVisible()) << "fading out";
    f.frames.advance(ModalOverlay::kFadeMs);
    EXPECT_FALSE(overlay.isVisible());

    overlay.open();
    f.frames.advance(ModalOverlay::kFadeMs);
    // (5,5) lies outside the centred card, on the backdrop.
    QTest::mouseClick(&overlay, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(closed.count(), 2) << "a click on the backdrop";
}

TEST(ModalOverlay, CardTakesItsShareOfTheWindowAndScrollsBeyondIt)
{
    struct Case {
        QSize window;
        int contentHeight;
        QSize card;
    };
    // Sheet host: 92 % of the width up to 560, content scrolled beyond 0.7 of the height, 20 + 24 margins.
    const Case cases[] = {{.window = {760, 900}, .contentHeight = 100, .card = {560, 144}},
                          {.window = {380, 480}, .contentHeight = 100, .card = {340, 144}},
                          {.window = {760, 900}, .contentHeight = 2000, .card = {560, 630 + 44}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentHeight);
        Fixture f;
        f.window.resize(c.window);
        ModalOverlay overlay(f.screen);
        overlay.setContent(f.cardWith(0, c.contentHeight));
        overlay.open();
        EXPECT_EQ(overlay.cardGeometry().size(), c.card);
        // With a 760 px window and a 560 px card, the card starts at x = (760 - 560) / 2 = 100.
        EXPECT_EQ(overlay.cardGeometry().x(), (c.window.width() - c.card.width()) / 2) << "centred";
    }
}

TEST(ModalOverlay, GoesWithItsOwner)
{
    Fixture f;
    // QPointer becomes null once the overlay is destroyed, whichever object deletes it.
    QPointer<ModalOverlay> overlay = new ModalOverlay(f.screen);
    overlay->open();
    delete f.screen;
    // Delivers pending deferred deletions now, so an overlay removed with deleteLater is gone
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlay.isNull()) << "it had moved over to the window, yet it went with the screen";
}

} // namespace
} // namespace hl
