#include "accessibility/TextCardAccessible.h"

#include "accessibility/AccessibleRebuild.h"

#include <QAccessibleWidget>
#include <QPlainTextEdit>

namespace {

const char kReadAsOneText[] = "kelvaneReadAsOneText";

// The lines are laid out for the eye, padded with spaces and broken mid-sentence; read aloud
// they are one paragraph.
QString oneText(const QString &lines)
{
    return lines.simplified();
}

class TextCardAccessible : public QAccessibleWidget
{
public:
    explicit TextCardAccessible(QPlainTextEdit *memo)
        : QAccessibleWidget(memo, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return oneText(static_cast<QPlainTextEdit *>(widget())->toPlainText());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    // The viewport and scroll bars inside the box are its machinery, not things to read.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

} // namespace

QAccessibleInterface *textCardFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QPlainTextEdit") && object && object->property(kReadAsOneText).toBool())
        return new TextCardAccessible(static_cast<QPlainTextEdit *>(object));
    return nullptr;
}

void readAsOneText(QPlainTextEdit *memo)
{
    memo->setProperty(kReadAsOneText, true);
    rebuildAccessibleInterface(memo);
}
