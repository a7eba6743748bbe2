/*
 * A proxy style set on one menu bar alters a single case, the selected title of a bar with the
 * focus, and passes all other drawing on unchanged.
 */
#include "look/MenuBarLook.h"

#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

// The application's own style, with one state added where the bar has the keyboard.
class KeyboardTitleStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() && (item->state & State_Selected)) {
            // The option is const and the caller's, so the sunken state goes into a copy.
            QStyleOptionMenuItem highlighted = *item;
            highlighted.state |= State_Sunken;
            QProxyStyle::drawControl(element, &highlighted, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

void highlightTitleForKeyboard(QMenuBar *bar)
{
    auto *style = new KeyboardTitleStyle;
    // setStyle() takes no ownership; as the bar's child, the style is deleted with it.
    style->setParent(bar);
    bar->setStyle(style);
}
