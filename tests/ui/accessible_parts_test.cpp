/*
 * Checks what a screen reader meets in the program's parts: overlays that speak as modal dialogs
 * or alerts and hide the screen beneath them, buttons and cards whose roles follow how they
 * behave, decorations and empty labels left unread, a named card read without its texts, and a
 * countdown read as a value. Each test builds real widgets, shows them, and reads them back
 * through QAccessible. reachable walks the accessible tree as a reader would, so what it misses, a
 * reader cannot reach.
 */
#include "ui/accessible_parts.h"

#include "i18n/language_context.h"
#include "ui/accessible_buttons.h"
#include "ui/card.h"
#include "ui/confirm_dialog.h"
#include "ui/modal_overlay.h"
#include "ui/text.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QButtonGroup>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace hl {
namespace {

// Gives the interface Qt provides for an object; it can be null for an object that has none.
QAccessibleInterface* view(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The interfaces a screen reader reaches by walking down from `root`.
QList<QObject*> reachable(QAccessibleInterface* root)
{
    QList<QObject*> found;
    // Depth first, each parent before its children; an index that yields no interface is skipped,
    // along with whatever would lie under it.
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child) continue;
        found << child->object();
        found << reachable(child);
    }
    return found;
}

// A window with a screen beneath, as the program has it: overlays cover the whole window.
struct Window {
    // beneath is the one control on the screen: each test expects an overlay to put it out of
    // reach and later give it back.
    Window()
    {
        letAssistiveToolsClickButtons();
        auto* screen = new QWidget;
        auto* column = new QVBoxLayout(screen);
        beneath = new QPushButton(QStringLiteral("Settings"));
        column->addWidget(beneath);
        window.setCentralWidget(screen);
        window.resize(600, 700);
        window.show();
    }
    QMainWindow window;
    QPushButton* beneath = nullptr;
    LanguageContext language{QStringLiteral("en")};
};

TEST(DialogsThatSpeak, AnOpenOverlayIsAModalDialogOrAlertNamedByItsTitleAndItsMessage)
{
    Window w;
    struct Case {
        const char* what;
        bool confirmable;
        QAccessible::Role role;
    };
    // The same title and message are tried on a dialog without a confirm choice, which must read
    // as an alert, and on one with it, which must read as a dialog.
    const Case cases[] = {
        {"a notice tells", false, QAccessible::AlertMessage},
        {"a question asks", true, QAccessible::Dialog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* dialog = new ConfirmDialog(w.window.centralWidget(), w.language);
        dialog->setConfirmable(c.confirmable);
        dialog->setTitle(QStringLiteral("Notifications off"));
        dialog->setMessage(QStringLiteral("Allow them in the system settings."));
        dialog->open();
        QAccessibleInterface* a = view(dialog);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), c.role);
        EXPECT_EQ(a->text(QAccessible::Name), "Notifications off");
        EXPECT_EQ(a->text(QAccessible::Description), "Allow them in the system settings.");
        EXPECT_TRUE(a->state().modal);
        EXPECT_FALSE(a->state().invisible);

        // A new message in the same dialog is what it says next; without one it describes nothing.
        dialog->setMessage(QString());
        // An empty message leaves the description empty rather than keeping the old text.
        EXPECT_EQ(a->text(QAccessible::Description), "");
        dialog->close();
        // Right after close, before any fade frame has run, the dialog already reports neither
        // modal nor visible.
        EXPECT_FALSE(a->state().modal);
        EXPECT_TRUE(a->state().invisible) << "fading out it has already gone";
        // Deleted at the end of each round, so the second case starts with no dialog open.
        delete dialog;
    }
}

TEST(DialogsThatSpeak, WhatLiesBeneathAnOpenOverlayIsOutOfAScreenReadersReach)
{
    Window w;
    auto* sheet = new ModalOverlay(w.window.centralWidget());
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* title = new TextBlock(QStringLiteral("Seasons"), TextStyle());
    markDialogTitle(title);
    column->addWidget(title);
    auto* inside = new QPushButton(QStringLiteral("Close"));
    column->addWidget(inside);
    sheet->setContent(content);
    QAccessibleInterface* window = view(&w.window);
    ASSERT_NE(window, nullptr);
    // The button is reachable before the sheet opens, so losing it below is the sheet's doing.
    EXPECT_TRUE(reachable(window).contains(w.beneath));

    sheet->open();
    const QList<QObject*> open = reachable(window);
    EXPECT_FALSE(open.contains(w.beneath)) << "the screen under the backdrop";
    EXPECT_TRUE(open.contains(inside));
    // While the sheet is open, it is the window's only accessible child; the screen is not among
    // the children at all.
    EXPECT_EQ(window->childCount(), 1);
    EXPECT_EQ(window->indexOfChild(view(sheet)), 0);
    EXPECT_EQ(window->indexOfChild(view(w.beneath->parentWidget())), -1);
    // The text marked with markDialogTitle gives the sheet its name.
    EXPECT_EQ(view(sheet)->text(QAccessible::Name), "Seasons");
    // Asked directly (a reader that kept hold of it), what lies beneath says it does not show.
    EXPECT_TRUE(view(w.beneath)->state().invisible);
    EXPECT_TRUE(view(w.beneath->parentWidget())->state().invisible);
    EXPECT_FALSE(view(inside)->state().invisible);
    EXPECT_FALSE(view(title)->state().invisible);

    // A notice over the sheet covers the sheet too; closing it gives the sheet back.
    auto* notice = new ConfirmDialog(w.window.centralWidget(), w.language);
    notice->setTitle(QStringLiteral("Not saved"));
    notice->open();
    // The notice is a second overlay on the same central widget; opened over the sheet, it hides
    // the sheet's button and offers its own.
    EXPECT_FALSE(reachable(window).contains(inside));
    EXPECT_TRUE(reachable(window).contains(notice->confirmButton()));
    notice->close();
    EXPECT_TRUE(reachable(window).contains(inside));
    sheet->close();
    // The screen is reachable again, and no longer reported invisible, only once both overlays are
    // closed.
    EXPECT_TRUE(reachable(window).contains(w.beneath));
    EXPECT_FALSE(view(w.beneath)->state().invisible);
    EXPECT_FALSE(view(w.beneath->parentWidget())->state().invisible);
}

TEST(RolesAsTheyBehave, ChoicesAreRadioButtonsAndHeadingsExpand)
{
    letAssistiveToolsClickButtons();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* card = new PressableCard({});
    card->setCheckable(true);
    card->setAccessibleName(QStringLiteral("Volcanic"));
    markSingleChoice(card);
    card->freezeContent(); // a mark of its own besides
    auto* chips = new QButtonGroup(&window);
    auto* chip = new QPushButton(QStringLiteral("Weekly"));
    auto* otherChip = new QPushButton(QStringLiteral("Daily"));
    for (QPushButton* b : {chip, otherChip}) {
        b->setCheckable(true);
        chips->addButton(b);
    }
    auto* heading = new PressableCard({});
    heading->setCheckable(true);
    heading->setAccessibleName(QStringLiteral("Classic"));
    markExpandable(heading);
    heading->freezeContent();
    auto* layer = new QPushButton(QStringLiteral("Days"));
    layer->setCheckable(true);
    for (QWidget* b : std::initializer_list<QWidget*>{card, chip, otherChip, heading, layer})
        column->addWidget(b);
    window.show();

    struct Case {
        QAbstractButton* button;
        QAccessible::Role role;
        bool checkable;
        bool expandable;
    };
    // A card marked as a single choice and a chip in a button group both read as radio buttons. A
    // heading marked expandable reads as a button whose checked state is spoken as expanded. An
    // ungrouped checkable button stays a check box.
    const Case cases[] = {
        {card, QAccessible::RadioButton, true, false},
        {chip, QAccessible::RadioButton, true, false},
        {heading, QAccessible::Button, false, true},
        {layer, QAccessible::CheckBox, true, false},
    };
    for (const Case& c : cases) {
        // The cards carry only an accessible name and the buttons only text, so the trace takes
        // whichever of the two is set.
        SCOPED_TRACE(c.button->accessibleName().isEmpty() ? c.button->text().toStdString()
                                                          : c.button->accessibleName().toStdString());
        c.button->setChecked(true);
        QAccessibleInterface* a = view(c.button);
        EXPECT_EQ(a->role(), c.role);
        EXPECT_EQ(a->state().checkable, c.checkable);
        EXPECT_EQ(a->state().checked, c.checkable) << "a chosen choice says so; a heading says open instead";
        EXPECT_EQ(a->state().expandable, c.expandable);
        EXPECT_EQ(a->state().expanded, c.expandable);
        // In a group one of which is always chosen, choosing another unchecks it.
        if (c.button == chip)
            otherChip->setChecked(true);
        else
            c.button->setChecked(false);
        // For the heading, unchecked means collapsed; for the others, collapsed stays false.
        EXPECT_FALSE(a->state().checked);
        EXPECT_EQ(a->state().collapsed, c.expandable);
    }
}

TEST(RolesAsTheyBehave, DecorationsAndEmptyLabelsAreNotReadAndACaptionIsNotReadTwice)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* chevron = new TextBlock(QStringLiteral("\u203a"), TextStyle());
    hideFromAssistiveTools(chevron);
    auto* empty = new TextBlock(QString(), TextStyle());
    // Two runs with a spacer between them; the accessible name set next stands for both, so the
    // caption is not read after the title.
    auto* header =
        new TextBlock({TextRun{.text = QStringLiteral("Seasons"), .style = {}}, TextRun::spacer(10),
                       TextRun{.text = QStringLiteral("SEASONS"), .style = {}}});
    header->setAccessibleName(QStringLiteral("Seasons"));
    auto* text = new TextBlock(QStringLiteral("Advent"), TextStyle());
    auto* dove = new QWidget;
    hideFromAssistiveTools(dove);
    for (QWidget* w : std::initializer_list<QWidget*>{chevron, empty, header, text, dove})
        column->addWidget(w);
    window.show();

    struct Case {
        const char* what;
        QWidget* widget;
        QString name;
        bool shown;
    };
    // An empty name and an invisible state each keep a reader from announcing the widget.
    const Case cases[] = {
        {"a decorative glyph", chevron, {}, false},
        {"an empty label", empty, {}, false},
        {"a title with its caption", header, QStringLiteral("Seasons"), true},
        {"a text", text, QStringLiteral("Advent"), true},
        {"a decorative widget", dove, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QAccessibleInterface* a = view(c.widget);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
        EXPECT_EQ(!a->state().invisible, c.shown);
    }
}

TEST(RolesAsTheyBehave, ANamedCardIsReadByItsNameAloneNotByItsTextsAgain)
{
    letAssistiveToolsClickButtons();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* card = new PressableCard({});
    auto* inside = new QVBoxLayout(card);
    inside->addWidget(new TextBlock(QStringLiteral("Classic"), TextStyle()));
    inside->addWidget(new TextBlock(QStringLiteral("Roman \u00b7 Full calendar"), TextStyle()));
    card->freezeContent();
    column->addWidget(card);
    window.show();

    QAccessibleInterface* a = view(card);
    // Without a name, the card's texts are its children; once it is named it reports none, and
    // asking for its first child gives null.
    EXPECT_GT(a->childCount(), 0) << "without a name its texts are all a reader has";
    card->setAccessibleName(QStringLiteral("Classic, Roman \u00b7 Full calendar"));
    EXPECT_EQ(a->childCount(), 0);
    EXPECT_EQ(a->child(0), nullptr);
}

TEST(Quiet, ACountingTextIsAValueReadOnRequest)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* countdown = new TextBlock(QStringLiteral("\U0001F54A 05:00"), TextStyle());
    // markAsValue gives the countdown a fixed name, and the changing figures go into its value.
    markAsValue(countdown, QStringLiteral("Time left"));
    column->addWidget(countdown);
    window.show();

    countdown->setPlain(QStringLiteral("\U0001F54A 04:00"));
    QAccessibleInterface* a = view(countdown);
    EXPECT_EQ(a->role(), QAccessible::StaticText);
    EXPECT_EQ(a->text(QAccessible::Name), "Time left");
    // The value drops the leading symbol and the space, leaving the five characters of 04:00,
    // which the text interface returns too.
    EXPECT_EQ(a->text(QAccessible::Value), "04:00") << "the figures, without the dove";
    ASSERT_NE(a->textInterface(), nullptr);
    EXPECT_EQ(a->textInterface()->text(0, a->textInterface()->characterCount()), "04:00");
    EXPECT_EQ(a->textInterface()->characterCount(), 5);

    // A plain text is read by its name and offers no value.
    auto* plain = new TextBlock(QStringLiteral("05:00"), TextStyle());
    column->addWidget(plain);
    EXPECT_EQ(view(plain)->text(QAccessible::Name), "05:00");
    // An unmarked TextBlock is named by its own text and offers no text interface.
    EXPECT_EQ(view(plain)->textInterface(), nullptr);
}

} // namespace
} // namespace hl
