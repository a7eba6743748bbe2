#include "WindowWordsHeard.h"

#include <QAccessible>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>

namespace {

constexpr bool kOrca48 = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

// Fewer words than this, and a dialog's label is taken for a caption (script_utilities.unrelatedLabels).
constexpr int kDialogLabelWords = 3;
// Orca 43 reads an alert's every label that has a word; Orca 48 asks for three there as well.
constexpr int kAlertLabelWords = kOrca48 ? kDialogLabelWords : 1;

bool isShowing(QAccessibleInterface *iface)
{
    const QAccessible::State state = iface->state();
    return !state.invisible && !state.offscreen;
}

// Not looked into for labels: they hold their own texts (a table's cells).
bool isSkipped(QAccessibleInterface *iface)
{
    switch (iface->role()) {
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::MenuBar:
    case QAccessible::PopupMenu:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
        return true;
    case QAccessible::PushButton:
    case QAccessible::ListItem:
        return kOrca48;
    default:
        return false;
    }
}

void collectLabels(QAccessibleInterface *iface, QList<QAccessibleInterface *> &labels)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child || isSkipped(child) || !isShowing(child))
            continue;
        if (child->role() == QAccessible::StaticText && child->relations().isEmpty())
            labels << child;
        collectLabels(child, labels);
    }
}

// The labels that label nothing, top to bottom and left to right, as a reader finds them.
QStringList unrelatedLabels(QAccessibleInterface *window, int minimumWords)
{
    QList<QAccessibleInterface *> labels;
    collectLabels(window, labels);
    std::stable_sort(labels.begin(), labels.end(), [](QAccessibleInterface *a, QAccessibleInterface *b) {
        const QRect ra = a->rect();
        const QRect rb = b->rect();
        return ra.y() != rb.y() ? ra.y() < rb.y() : ra.x() < rb.x();
    });
    const QString windowName = window->text(QAccessible::Name);
    QStringList names;
    for (QAccessibleInterface *label : std::as_const(labels)) {
        const QString name = label->text(QAccessible::Name);
        const QAccessibleInterface *parent = label->parent();
        if (name.isEmpty() || name == windowName || (parent && name == parent->text(QAccessible::Name)))
            continue;
        if (name.split(u' ', Qt::SkipEmptyParts).size() < minimumWords || windowName.contains(name))
            continue;
        if (!kOrca48 && names.contains(name))
            continue;
        names << name;
    }
    return names;
}

} // namespace

QString wordsHeardWithWindow(QAccessibleInterface *window)
{
    const QString description = window->text(QAccessible::Description);
    QStringList heard;
    if (window->role() == QAccessible::AlertMessage) {
        const QStringList labels = unrelatedLabels(window, kAlertLabelWords);
        if (kOrca48) {
            // speech_generator._generate_alert: the static text, the description before the labels.
            heard = description.isEmpty() ? labels : QStringList { description };
        } else {
            // The alert text, labels before the description; then the suffix's description, unless
            // the alert text was it.
            heard = labels.isEmpty() ? QStringList { description } : labels + QStringList { description };
        }
    } else if (kOrca48) {
        // _generate_dialog: the static text, the description before the labels; then the suffix's
        // description, which generator.py returns again from its cache.
        heard = description.isEmpty() ? unrelatedLabels(window, kDialogLabelWords)
                                      : QStringList { description, description };
    } else {
        // ROLE_DIALOG: "unrelatedLabelsOrDescription".
        const QStringList labels = unrelatedLabels(window, kDialogLabelWords);
        heard = labels.isEmpty() ? QStringList { description } : labels;
    }
    return heard.join(u' ').simplified();
}
