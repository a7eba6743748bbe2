#include "accessibility/LinkAccessible.h"

#include "controls/ClickableLabel.h"

#include <QAccessibleWidget>

namespace {

class LinkAccessible : public QAccessibleWidget, public QAccessibleHyperlinkInterface
{
public:
    explicit LinkAccessible(ClickableLabel *label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    ClickableLabel *label() const { return static_cast<ClickableLabel *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // Not the base's fallback: its name would be the caption that labels the link. The AT-SPI
        // bridge carries no hyperlink interface, so the name tells where the link leads, its shown
        // text within it. As a description the target went unheard: Orca 48 drops a description
        // that much resembles the name, and a link's target always resembles its text.
        if (t == QAccessible::Name)
            return widget()->accessibleName().isEmpty() ? label()->linkTarget() : widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        // The same path as a click, and like it nothing while the window is disabled.
        if (actionName == pressAction()) {
            if (widget()->isEnabled())
                emit label()->clicked();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::HyperlinkInterface)
            return static_cast<QAccessibleHyperlinkInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString anchor() const override { return label()->text(); }
    QString anchorTarget() const override { return label()->linkTarget(); }
    // The whole label is the link.
    int startIndex() const override { return 0; }
    int endIndex() const override { return int(label()->text().size()); }
    bool isValid() const override { return label()->isLink(); }
};

} // namespace

QAccessibleInterface *linkFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ClickableLabel") && object && static_cast<ClickableLabel *>(object)->isLink())
        return new LinkAccessible(static_cast<ClickableLabel *>(object));
    return nullptr;
}
