/*
 * Builds fonts, palette changes and an icon for the windows. The palette functions change a copy
 * of the widget's palette and set it back, so roles set earlier survive.
 */
#include "look/Look.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPalette>
#include <QWidget>

namespace Look {

QFont font(const QString &family, int pixelSize, bool bold, bool underline)
{
    QFont result(family);
    result.setPixelSize(pixelSize);
    result.setBold(bold);
    result.setUnderline(underline);
    return result;
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    // Window is what the automatic fill paints; Base is the ground of text fields and lists.
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void keepLookWhenDisabled(QWidget *widget)
{
    QPalette palette = widget->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colourRole = static_cast<QPalette::ColorRole>(role);
        // Children follow by palette inheritance, except in roles they have set for themselves.
        palette.setColor(QPalette::Disabled, colourRole, palette.color(QPalette::Active, colourRole));
    }
    widget->setPalette(palette);
}

QIcon checkMarkGlyph()
{
    enum : int { GlyphSize = 16 };
    QPixmap glyph(GlyphSize, GlyphSize);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    // Half the pen's width, 1.3 pixels, lies outside the path: the tick spans 1.2 to 14.8 across,
    // inside the 16.
    painter.setPen(QPen(green, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    painter.end();
    return QIcon(glyph);
}

} // namespace Look
