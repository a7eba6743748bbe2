#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

// Where notes are announcements, the screen reader stays on the focused cell and speaks by itself
// what changes there (the cell's new contents, the board's description at a win): a note then
// says only what nothing else does, so that nothing is heard twice.
constexpr bool kReaderStaysOnTheCell = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

// A line a screen reader says at once: what a click, a new game or a step to the board's edge
// changed, where nothing else would speak. Where the toolkit has announcements, the note is one.
// Older ones tell assistive technology of a changed name or description with an event current
// screen readers cannot speak, but they always speak the object the focus moves to; so there each
// note is a new object, and the focus goes onto it for assistive technology while the keyboard
// stays where it is. The control takes no room, no keyboard and no mouse, and paints nothing.
class SpokenNote : public QWidget
{
    Q_OBJECT

public:
    explicit SpokenNote(QWidget *parent);

    void say(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};
