#pragma once

class TForm1;
class TForm2;
class TForm3;
class Tzastavka;
class TForm5;

// The program's windows, reachable from every window's module. They are created once, in this
// order, and live until the end of the run; they are only shown and hidden.
extern TForm1 *Form1;       // main window
extern TForm2 *Form2;       // high scores and the winner's name
extern TForm3 *Form3;       // about
extern Tzastavka *zastavka; // title picture shown at start
extern TForm5 *Form5;       // rules

void createForms();
void destroyForms();
