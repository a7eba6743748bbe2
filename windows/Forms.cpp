#include "Forms.h"

#include "accessibility/Accessibility.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"

TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
TForm3 *Form3 = nullptr;
Tzastavka *zastavka = nullptr;
TForm5 *Form5 = nullptr;

void createForms()
{
    // Before the first window: each control is shown to screen readers as it is built.
    installAccessibility();
    // Each later window refers to the main window, which therefore comes first.
    Form1 = new TForm1;
    Form2 = new TForm2(Form1->game());
    Form3 = new TForm3;
    zastavka = new Tzastavka;
    Form5 = new TForm5;
}

void destroyForms()
{
    delete Form5;
    Form5 = nullptr;
    delete zastavka;
    zastavka = nullptr;
    delete Form3;
    Form3 = nullptr;
    delete Form2;
    Form2 = nullptr;
    delete Form1;
    Form1 = nullptr;
}
