#include "controls/StringGrid.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QtMath>

namespace {
enum : int { FrameLineWidth = 2 };
}

StringGrid::StringGrid(int columns, int rows, QWidget *parent)
    : QFrame(parent)
    , m_rows(rows)
    , m_columnWidths(columns, 0)
    , m_cells(columns * rows)
    , m_accessibleColumnNames(columns)
    , m_viewport(new QWidget(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(FrameLineWidth);
    setFocusPolicy(Qt::NoFocus);
    // The cells cover the viewport; the grid paints them there, clipped to the inside of the frame.
    m_viewport->setAttribute(Qt::WA_OpaquePaintEvent);
    m_viewport->installEventFilter(this);
}

QString StringGrid::cell(int column, int row) const
{
    return m_cells.at(row * columnCount() + column);
}

void StringGrid::setCell(int column, int row, const QString &text)
{
    QString &stored = m_cells[row * columnCount() + column];
    if (stored == text)
        return;
    stored = text;
    m_viewport->update(cellRect(column, row));
}

void StringGrid::setColumnWidths(const QList<int> &widths)
{
    for (int column = 0; column < widths.size() && column < columnCount(); ++column)
        m_columnWidths[column] = widths[column];
    m_viewport->update();
}

void StringGrid::setRowHeights(int height)
{
    m_rowHeight = height;
    m_viewport->update();
}

void StringGrid::setHeaderBackground(const QColor &colour)
{
    m_headerBackground = colour;
    m_viewport->update();
}

void StringGrid::setCellBackground(const QColor &colour)
{
    m_cellBackground = colour;
    m_viewport->update();
}

void StringGrid::setTextColour(const QColor &colour)
{
    m_textColour = colour;
    m_viewport->update();
}

void StringGrid::setAccessibleColumnName(int column, const QString &name)
{
    m_accessibleColumnNames[column] = name;
}

QString StringGrid::accessibleColumnName(int column) const
{
    const QString &name = m_accessibleColumnNames.at(column);
    return name.isEmpty() ? cell(column, HeaderRow) : name;
}

int StringGrid::rowsInSight() const
{
    const int pitch = rowHeight(HeaderRow);
    // The frame's inside rather than the viewport's size, which a window not yet shown has not laid out.
    const int bodyHeight = contentsRect().height() - pitch;
    if (m_rowHeight <= 0 || bodyHeight <= 0)
        return 0;
    // A row is in sight with its text area; the grid line under the last one may be cut off.
    return qMin((bodyHeight + GridLineWidth) / pitch, rowCount() - 1);
}

int StringGrid::columnLeft(int column) const
{
    int left = 0;
    for (int before = 0; before < column; ++before)
        left += columnWidth(before);
    return left;
}

QRect StringGrid::cellRect(int column, int row) const
{
    return QRect(columnLeft(column), row * rowHeight(row), m_columnWidths.value(column), m_rowHeight);
}

const StringGrid::Metrics &StringGrid::metrics()
{
    // Taken at the first paint rather than at creation: resolving a font costs start-up time.
    if (!m_metricsKnown) {
        const QFontMetricsF fontMetrics(font());
        // The margins and grid colour of the style's item views, so the table looks like one.
        m_metrics.textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        m_metrics.ascent = fontMetrics.ascent();
        m_metrics.lineHeight = qCeil(fontMetrics.ascent() + fontMetrics.descent());
        QStyleOption option;
        option.initFrom(this);
        m_metrics.lineColour = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
        m_metricsKnown = true;
    }
    return m_metrics;
}

void StringGrid::paintCells(QPainter &painter, const QRect &dirty)
{
    const Metrics &measures = metrics();
    painter.setFont(font());
    painter.fillRect(dirty, palette().base());

    for (int row = 0; row < rowCount(); ++row) {
        const QColor &background = row == HeaderRow ? m_headerBackground : m_cellBackground;
        for (int column = 0; column < columnCount(); ++column) {
            const QRect area = cellRect(column, row);
            const QRect withLines = area.adjusted(0, 0, GridLineWidth, GridLineWidth);
            if (!withLines.intersects(dirty))
                continue;
            if (background.isValid())
                painter.fillRect(area, background);

            const QString &text = cell(column, row);
            if (!text.isEmpty()) {
                // A long name is cut at the cell's edge, never wrapped or shortened.
                painter.setClipRect(area);
                painter.setPen(m_textColour.isValid() ? m_textColour : palette().color(QPalette::Text));
                // Placed as the style places an item view's text: a margin, then centred by halves.
                const QRect inside = area.adjusted(measures.textMargin, 0, -measures.textMargin, 0);
                const QRect line = QStyle::alignedRect(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                                       QSize(inside.width(), measures.lineHeight), inside);
                painter.drawText(QPointF(line.left(), line.top() + measures.ascent), text);
                painter.setClipping(false);
            }
            painter.fillRect(QRect(area.right() + 1, area.top(), GridLineWidth, withLines.height()), measures.lineColour);
            painter.fillRect(QRect(area.left(), area.bottom() + 1, withLines.width(), GridLineWidth), measures.lineColour);
        }
    }
}

bool StringGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Paint) {
        QPainter painter(m_viewport);
        paintCells(painter, static_cast<QPaintEvent *>(event)->rect());
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void StringGrid::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        m_metricsKnown = false;
        m_viewport->update();
        break;
    default:
        break;
    }
    QFrame::changeEvent(event);
}

void StringGrid::resizeEvent(QResizeEvent *event)
{
    m_viewport->setGeometry(contentsRect());
    QFrame::resizeEvent(event);
}

void StringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // Every button's release ends here, as in a table, so only the left one leaves the window.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit clicked();
}
