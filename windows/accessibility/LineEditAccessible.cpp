/*
 * Presents marked line edits to assistive technology as one run of text. speakAsOneRun() marks a
 * box with a property and drops the interface it had; lineEditFactory() then answers the next
 * request for that box with a LineEditAccessible and declines objects without the mark. The
 * interface keeps no copy of the text: answers are read from the box, and edits are written back
 * through its public methods.
 */
#include "accessibility/LineEditAccessible.h"

#include "accessibility/AccessibleRebuild.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

namespace {

const char kSpeakAsOneRun[] = "kelvaneSpeakAsOneRun";
const int kCaretOffset = -2;

// Qt's own line-edit interface answers every attribute question with an empty run (start = end =
// offset). Orca splits what it speaks at those runs and loses the last letter ("Unknow selected").
// That interface is private to Qt and cannot be subclassed from here, so this one stands in for it:
// the same answers as Qt's, taken from the box's public API, except for the run.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QLineEdit *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        // Receivers connected to these signals are reported by the base class as controlled by the
        // box.
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QString text(QAccessible::Text t) const override
    {
        // displayText() gives what is on screen, so a password box yields its mask and not the
        // password.
        QString words = t == QAccessible::Value ? edit()->displayText() : QString();
        if (words.isEmpty())
            words = QAccessibleWidget::text(t);
        // The placeholder serves as description only when the base class has none to give.
        if (words.isEmpty() && t == QAccessible::Description)
            words = edit()->placeholderText();
        return words;
    }

    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        QString newText = text;
        int position = 0;
        // Anything short of Acceptable is refused, Intermediate included. validate() may also
        // alter newText, and the altered text is what gets set.
        if (edit()->validator() && edit()->validator()->validate(newText, position) != QValidator::Acceptable)
            return;
        edit()->setText(newText);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.readOnly = edit()->isReadOnly();
        s.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        s.selectableText = true;
        return s;
    }

    // Each cast must name its interface before the pointer becomes void: with several base classes
    // their addresses differ, and the caller casts straight back to the interface.
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The box has one font and no marks: its whole text is one run, even when empty.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        // There are no attributes to name; the range is what counts. For "Unknow" it is 0 to 6.
        return QString();
    }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }

    // The end offset is exclusive: "Unknow" selected whole gives 0 and 6. Ask selectionCount()
    // first, since with nothing selected selectionStart() is -1.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0)
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + int(edit()->selectedText().size());
    }

    // The box holds a single selection, so adding one replaces the current one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The box wants a length, not an end: offsets 2 and 5 become start 2, length 3.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        // Without this check, offsets 3 and 2 would pass mid() a length of -1, which means all the
        // rest of the text.
        if (startOffset > endOffset)
            return QString();
        return edit()->displayText().mid(startOffset, endOffset - startOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override
    {
        // The base class finds the word or other boundary by way of text() and characterCount();
        // only the special caret offset has to be turned into a real position first.
        return QAccessibleTextInterface::textBeforeOffset(atCaret(offset), boundaryType, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override
    {
        return QAccessibleTextInterface::textAfterOffset(atCaret(offset), boundaryType, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override
    {
        return QAccessibleTextInterface::textAtOffset(atCaret(offset), boundaryType, startOffset, endOffset);
    }

    int characterCount() const override { return int(edit()->displayText().size()); }

    // Measured from the caret, which the box places on screen itself (scrolled text included).
    QRect characterRect(int offset) const override
    {
        const QString character = text(offset, offset + 1);
        // An offset at or past the end has no character, hence no rectangle.
        if (character.isEmpty())
            return QRect();
        const QFontMetrics metrics(edit()->font());
        const QString line = edit()->displayText();
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // With the caret at 4 and offset 1, x is the caret's x plus the width of the first
        // character minus the width of the first four, so it lies to the left of the caret.
        const int x = caret.x() + metrics.horizontalAdvance(line.left(offset))
                      - metrics.horizontalAdvance(line.left(edit()->cursorPosition()));
        const QRect inBox(x, caret.y(), metrics.horizontalAdvance(character), metrics.height());
        return QRect(edit()->mapToGlobal(inBox.topLeft()), inBox.size());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The order matters: the end is scrolled into view first, then the start, so the start is
        // sure to show if the two don't fit together. The caret is left at the start.
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        // Works on text(), not displayText(), so that a mask is never written back as content.
        // Offsets 1 and 3 turn "Unknow" into "Unow". setText() also moves the caret to the end and
        // clears the undo history.
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }

    void insertText(int offset, const QString &text) override
    {
        edit()->setText(edit()->text().insert(offset, text));
    }

    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // One setText() instead of a delete and an insert, so listeners never see the text half
        // changed.
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // The cast holds because lineEditFactory() builds this interface for line edits only.
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }

    // Some bridges ask for the text around the caret with this offset.
    int atCaret(int offset) const { return offset == kCaretOffset ? cursorPosition() : offset; }
};

} // namespace

QAccessibleInterface *lineEditFactory(const QString &className, QObject *object)
{
    // Qt tries the factories again with each superclass name, so a class derived from QLineEdit
    // gets here too. An unset property reads as false.
    if (className == QLatin1String("QLineEdit") && object && object->property(kSpeakAsOneRun).toBool())
        return new LineEditAccessible(static_cast<QLineEdit *>(object));
    return nullptr;
}

void speakAsOneRun(QLineEdit *edit)
{
    // Marked before the rebuild, so that an interface made from here on finds the mark.
    edit->setProperty(kSpeakAsOneRun, true);
    rebuildAccessibleInterface(edit);
}
