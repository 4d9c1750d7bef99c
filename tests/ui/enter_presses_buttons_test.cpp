/*
 * Checks that once letEnterPressButtons is installed on the application, Return and keypad Enter
 * click the focused button a single time. Space still clicks it, a held key or Shift+Enter adds no
 * click, and a disabled button is left alone. A line edit keeps its own returnPressed. One click
 * counter runs through the whole test, so each expectation counts the presses made before it.
 */
#include "ui/enter_presses_buttons.h"
#include "ui/glyph_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace hl {
namespace {

TEST(EnterPressesButtons, ReturnAndEnterPressTheFocusedButtonOnce)
{
    letEnterPressButtons(*QApplication::instance());
    letEnterPressButtons(*QApplication::instance()); // a second time changes nothing

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* glyph = new GlyphButton(QStringLiteral("\u2699"), QStringLiteral("Settings"));
    auto* toggle = new QCheckBox(QStringLiteral("Days"));
    auto* field = new QLineEdit;
    for (QWidget* w :
         {static_cast<QWidget*>(glyph), static_cast<QWidget*>(toggle), static_cast<QWidget*>(field)})
        column->addWidget(w);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicks(glyph, &QAbstractButton::clicked);
    QSignalSpy returns(field, &QLineEdit::returnPressed);

    glyph->setFocus();
    QTest::keyClick(glyph, Qt::Key_Return);
    // Keypad Enter arrives with KeypadModifier set and counts like Return, so two presses give two
    // clicks.
    QTest::keyClick(glyph, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks.count(), 2);
    QTest::keyClick(glyph, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 3) << "Space still presses it, once";
    // A delay of -1 sends only the press, so the key stays down and the autorepeat press sent next
    // is the held key's repeat; only the first press clicks.
    QTest::keyEvent(QTest::Press, glyph, Qt::Key_Return, Qt::NoModifier, -1);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, {}, true);
    QApplication::sendEvent(glyph, &repeat);
    EXPECT_EQ(clicks.count(), 4) << "a held key presses once";
    QTest::keyClick(glyph, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(clicks.count(), 4) << "Shift+Enter is the widget's own";

    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Return);
    EXPECT_TRUE(toggle->isChecked());
    // Disabling keeps the checked state set by the previous Return, so the next Return must leave
    // it checked.
    toggle->setEnabled(false);
    QTest::keyClick(toggle, Qt::Key_Return);
    EXPECT_TRUE(toggle->isChecked()) << "a disabled button stays as it is";

    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1) << "what is not a button keeps its own Enter";
    EXPECT_EQ(clicks.count(), 4);
}

} // namespace
} // namespace hl
