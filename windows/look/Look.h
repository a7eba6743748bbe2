#pragma once

#include <QColor>
#include <QFont>

class QIcon;
class QLabel;
class QWidget;

// The colours and typefaces the windows are drawn with.
namespace Look {

inline const QColor teal { 0, 128, 128 };
inline const QColor silver { 192, 192, 192 };
inline const QColor navy { 0, 0, 128 };
inline const QColor green { 0, 128, 0 };
inline const QColor blue { 0, 0, 255 };
inline const QColor red { 255, 0, 0 };
inline const QColor moneyGreen { 192, 220, 192 };
// The toolkit's "no colour" background; our pictures sit on black, so it is drawn black.
inline const QColor none { 0, 0, 0 };

inline const QString sansSerif = QStringLiteral("MS Sans Serif");
inline const QString handwriting = QStringLiteral("Viner Hand ITC");

enum : int { DefaultFontPixels = 11 };   // 8 points at 96 dots per inch

QFont font(const QString &family, int pixelSize, bool bold = false, bool underline = false);

void setTextColour(QLabel *label, const QColor &colour);
void setBackground(QWidget *widget, const QColor &colour);

// Makes a widget and its children look the same disabled as enabled, as a window that is
// waiting for the player's answer elsewhere should.
void keepLookWhenDisabled(QWidget *widget);

// The check mark an OK button carries.
QIcon checkMarkGlyph();

} // namespace Look
