#include "ui/accessible_parts.h"

#include "ui/modal_overlay.h"
#include "ui/text.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QMainWindow>

namespace hl {

namespace accessible_parts {

bool isMarked(const QWidget* widget, const char* part)
{
    return widget && widget->property(part).toBool();
}

bool isCovered(const QWidget* widget)
{
    const QWidget* window = widget ? widget->window() : nullptr;
    if (!window) return false;
    const ModalOverlay* top = nullptr;
    for (const QObject* o : window->children())
        if (const auto* overlay = qobject_cast<const ModalOverlay*>(o); overlay && overlay->isOpen())
            top = overlay;
    return top && widget != top && !top->isAncestorOf(widget);
}

} // namespace accessible_parts

namespace {

using accessible_parts::isCovered;
using accessible_parts::isMarked;

void mark(QWidget* widget, const char* part)
{
    widget->setProperty(part, true);
}

// What a marked text says: its own accessible name where it has one (a sheet's title without its caption),
// else what it shows.
QString spokenText(const QWidget* widget)
{
    if (!widget->accessibleName().isEmpty()) return widget->accessibleName();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return QString(button->text()).remove(u'&');
    return {};
}

QString markedText(const QWidget* root, const char* part)
{
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (const QWidget* w : all)
        if (isMarked(w, part) && w->isVisibleTo(root)) return spokenText(w);
    return {};
}

// The kit's one text widget: static text read by its accessible name or its text. Empty, or only a
// decoration, it is no text at all, so it says it does not show. A counting text keeps its name and offers
// what it shows as its text and value, which a reader fetches when asked.
class LabelAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface && isValue()) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (isMarked(widget(), accessible_parts::kDecoration)) return {};
        if (t == QAccessible::Name) return spokenText(widget());
        if (t == QAccessible::Value && isValue()) return shown();
        return QAccessibleWidget::text(t);
    }

    // The text interface, read only: no selection, no caret.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (isMarked(widget(), accessible_parts::kDecoration) || spokenText(widget()).trimmed().isEmpty())
            s.invisible = true;
        if (isValue()) s.readOnly = true;
        if (isCovered(widget())) s.invisible = true;
        return s;
    }

private:
    bool isValue() const { return isMarked(widget(), accessible_parts::kValue); }
    // The figures, without a glyph that only adorns them (the dove beside the timer's time).
    QString shown() const
    {
        QList<uint> kept;
        for (const uint c : static_cast<const QLabel*>(widget())->text().toUcs4())
            if (QChar::category(static_cast<char32_t>(c)) != QChar::Symbol_Other) kept << c;
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size()).trimmed();
    }
};

// Any other widget that only decorates.
class DecorationAccessible final : public QAccessibleWidget {
public:
    explicit DecorationAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Graphic)
    {
    }

    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

// An overlay is a dialog (or, for a notice, an alert) named by its title and described by its message, modal
// while open.
class OverlayAccessible final : public QAccessibleWidget {
public:
    explicit OverlayAccessible(ModalOverlay* overlay)
        : QAccessibleWidget(overlay, QAccessible::Dialog)
    {
    }

    QAccessible::Role role() const override
    {
        return overlay()->isAlert() ? QAccessible::AlertMessage : QAccessible::Dialog;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString own = overlay()->accessibleName();
            return own.isEmpty() ? markedText(overlay(), accessible_parts::kTitle) : own;
        }
        if (t == QAccessible::Description) {
            const QString own = overlay()->accessibleDescription();
            return own.isEmpty() ? markedText(overlay(), accessible_parts::kMessage) : own;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Fading out it is already gone for the keys, so for the ears too; under another it is covered.
        if (!overlay()->isOpen() || isCovered(overlay())) s.invisible = true;
        s.modal = overlay()->isOpen();
        return s;
    }

private:
    ModalOverlay* overlay() const { return static_cast<ModalOverlay*>(widget()); }
};

// A widget of ours that only holds others (a screen, a bar, a column): what Qt makes of any widget, and not
// showing while an overlay covers it.
class ContainerAccessible final : public QAccessibleWidget {
public:
    explicit ContainerAccessible(QWidget* widget)
        : QAccessibleWidget(widget)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (isCovered(widget())) s.invisible = true;
        return s;
    }
};

// Whether `object` is a plain widget or one of ours built straight on it, which Qt gives no view of its own.
bool isPlainContainer(const QObject* object)
{
    const QMetaObject* mo = object->metaObject();
    while (mo && QByteArrayView(mo->className()).startsWith("hl::"))
        mo = mo->superClass();
    return mo == &QWidget::staticMetaObject;
}

// The window's children as a screen reader walks them: while an overlay is open only the top one, because
// what lies beneath it takes no input and shows only as a dimmed backdrop; a reader that still walked it
// would read out a clock and buttons nobody can reach.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    int childCount() const override { return topOverlay() ? 1 : QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override
    {
        if (ModalOverlay* top = topOverlay())
            return index == 0 ? QAccessible::queryAccessibleInterface(top) : nullptr;
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (ModalOverlay* top = topOverlay()) return child && child->object() == top ? 0 : -1;
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    // The overlay raised last among those open: a notice over the calendar covers the calendar too.
    ModalOverlay* topOverlay() const
    {
        ModalOverlay* top = nullptr;
        for (QObject* o : widget()->children())
            if (auto* overlay = qobject_cast<ModalOverlay*>(o); overlay && overlay->isOpen()) top = overlay;
        return top;
    }
};

QAccessibleInterface* partsFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    // Only for the most derived class, so that the other factories see each object once.
    if (className != QLatin1String(object->metaObject()->className())) return nullptr;
    if (isMarked(widget, accessible_parts::kOwnView)) return nullptr;
    if (isMarked(widget, accessible_parts::kDecoration) && !qobject_cast<QLabel*>(widget))
        return new DecorationAccessible(widget);
    if (auto* overlay = qobject_cast<ModalOverlay*>(widget)) return new OverlayAccessible(overlay);
    if (auto* text = qobject_cast<TextBlock*>(widget)) return new LabelAccessible(text);
    if (auto* window = qobject_cast<QMainWindow*>(widget)) return new WindowAccessible(window);
    if (isPlainContainer(widget)) return new ContainerAccessible(widget);
    return nullptr;
}

} // namespace

void markOwnView(QWidget* widget)
{
    mark(widget, accessible_parts::kOwnView);
}

void markContentShownOnly(QAbstractButton* button)
{
    mark(button, accessible_parts::kContentShownOnly);
}

void markDialogTitle(QWidget* widget)
{
    mark(widget, accessible_parts::kTitle);
}

void markDialogMessage(QWidget* widget)
{
    mark(widget, accessible_parts::kMessage);
}

QString dialogTitleIn(const QWidget* root)
{
    return markedText(root, accessible_parts::kTitle);
}

QString dialogMessageIn(const QWidget* root)
{
    return markedText(root, accessible_parts::kMessage);
}

void hideFromAssistiveTools(QWidget* widget)
{
    mark(widget, accessible_parts::kDecoration);
    widget->setFocusPolicy(Qt::NoFocus);
}

void markSingleChoice(QAbstractButton* button)
{
    mark(button, accessible_parts::kSingleChoice);
}

void markExpandable(QAbstractButton* button)
{
    mark(button, accessible_parts::kExpandable);
}

void markAsValue(QWidget* label, const QString& name)
{
    mark(label, accessible_parts::kValue);
    // With a name of its own, a label no longer announces each new text as a new name.
    setAccessibleNameQuietly(label, name);
}

void setAccessibleNameQuietly(QWidget* widget, const QString& name)
{
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

void setAccessibleDescriptionQuietly(QWidget* widget, const QString& description)
{
    if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
}

void installAccessibleParts()
{
    static const bool installed = [] {
        QAccessible::installFactory(partsFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace hl
