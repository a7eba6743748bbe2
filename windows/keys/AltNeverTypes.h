#pragma once

#include <QObject>

class QWidget;

// A text box types no letter held with Alt or the logo key: such a chord is a command (Alt+O opens
// a menu), and one that no command took, or one a screen reader sent again after its command had
// run, must not leave its letter in the box.
class AltNeverTypes : public QObject
{
    Q_OBJECT

public:
    explicit AltNeverTypes(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
