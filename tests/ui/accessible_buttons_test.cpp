/*
 * Checks that, once letAssistiveToolsClickButtons has run, each kind of button shows a screen
 * reader a role that follows how it behaves, and that its default action clicks it as a pointer
 * would. A plain button is pressed, a checkable one reads as a check box and an auto-exclusive one
 * as a radio button; the three checkable ones are checked afterwards, and a disabled button
 * ignores the action.
 */
#include "ui/accessible_buttons.h"
#include "ui/glyph_button.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace hl {
namespace {

TEST(AccessibleButtons, PressingOrTogglingFromAScreenReaderClicks)
{
    letAssistiveToolsClickButtons();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* glyph = new GlyphButton(QStringLiteral("\u2699"), QStringLiteral("Settings"));
    auto* layer = new QPushButton(QStringLiteral("&Days"));
    layer->setCheckable(true);
    auto* choice = new QPushButton(QStringLiteral("English"));
    choice->setCheckable(true);
    choice->setAutoExclusive(true);
    auto* box = new QCheckBox(QStringLiteral("Verse"));
    for (QWidget* w : std::initializer_list<QWidget*>{glyph, layer, choice, box})
        column->addWidget(w);
    window.show();

    struct Case {
        QAbstractButton* button;
        QAccessible::Role role;
        QString name;
        QString action;
    };
    const Case cases[] = {
        {glyph, QAccessible::Button, "Settings", QAccessibleActionInterface::pressAction()},
        {layer, QAccessible::CheckBox, "Days", QAccessibleActionInterface::toggleAction()},
        {choice, QAccessible::RadioButton, "English", QAccessibleActionInterface::toggleAction()},
        {box, QAccessible::CheckBox, "Verse", QAccessibleActionInterface::toggleAction()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.button);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), c.role);
        // The mnemonic ampersand in the layer button's text is not part of its spoken name.
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
        ASSERT_NE(a->actionInterface(), nullptr);
        EXPECT_EQ(a->actionInterface()->actionNames().value(0), c.action) << "the default action comes first";
        QSignalSpy clicks(c.button, &QAbstractButton::clicked);
        a->actionInterface()->doAction(c.action);
        EXPECT_EQ(clicks.count(), 1) << "what listens for clicks hears it";
        // The glyph button is not checkable, so it must stay unchecked; each checkable one starts
        // unchecked, and the single action checks it.
        EXPECT_EQ(a->state().checked, c.button->isCheckable()) << "and a checkable one is checked";
    }

    layer->setEnabled(false);
    QSignalSpy clicks(layer, &QAbstractButton::clicked);
    // The action is asked of the button directly, so being disabled is the only thing that can
    // stop the click.
    QAccessible::queryAccessibleInterface(layer)->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(clicks.count(), 0) << "a disabled button does nothing";
}

} // namespace
} // namespace hl
