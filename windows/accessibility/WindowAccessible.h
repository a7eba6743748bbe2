#pragma once

class QWidget;

// Lets assistive technology see a plain top-level window as a dialog, not an unnamed filler: a
// screen reader then names it by its title and reads out its texts when it comes up.
void readAsDialog(QWidget *window);
