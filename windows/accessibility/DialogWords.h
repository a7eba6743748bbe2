#pragma once

#include <QLabel>

// What a screen reader says of a window as it comes up, after the window's name and role, where
// the window shows no such words. Screen readers read a dialog's labels that label nothing as its
// text; a description would be read too, but Orca 48 says a dialog's description twice (once as
// its text, once more after it). The label takes no room and paints nothing.
class DialogWords : public QLabel
{
    Q_OBJECT

public:
    explicit DialogWords(QWidget *parent);
};
