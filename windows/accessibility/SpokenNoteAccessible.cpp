#include "accessibility/SpokenNoteAccessible.h"

#include "accessibility/SpokenNote.h"

#include <QAccessibleWidget>

namespace {

class SpokenNoteAccessible : public QAccessibleWidget
{
public:
    explicit SpokenNoteAccessible(SpokenNote *note)
        // A filler, the one role screen readers do not name: only the words are heard.
        : QAccessibleWidget(note, QAccessible::Client)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<SpokenNote *>(widget())->text();
        return QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        // Nothing on screen to find, but a screen reader that skips what is not showing would
        // skip the note too.
        s.invisible = false;
        s.offscreen = false;
        // A note is heard while its window waits, as after a win, not read as greyed out.
        s.disabled = false;
        return s;
    }
};

} // namespace

QAccessibleInterface *spokenNoteFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("SpokenNote") && object && object->isWidgetType())
        return new SpokenNoteAccessible(static_cast<SpokenNote *>(object));
    return nullptr;
}
