#pragma once

#include <QWidget>

class Picture;

// The title picture, shown once at start over the disabled main window until the player clicks it.
class Tzastavka : public QWidget
{
    Q_OBJECT

public:
    Tzastavka();

    Picture *Image1 = nullptr;

    void Image1Click();

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
