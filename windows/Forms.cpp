#include "Forms.h"

#include "IdleSteps.h"
#include "MainWindowProtocol.h"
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

namespace {
void prepareFirstShowings();
}

void createForms()
{
    // Before the first window: each control is shown to screen readers as it is built.
    installAccessibility();
    // Each later window refers to the main window, which therefore comes first.
    Form1 = new TForm1;
    MainWindowProtocol::setMainWindow(Form1);
    Form2 = new TForm2(Form1->game());
    Form3 = new TForm3;
    zastavka = new Tzastavka;
    Form5 = new TForm5;
    prepareFirstShowings();
}

namespace {

// The other windows get their windows on the display while the title picture is up, a window per
// turn of the loop from the turn after the picture's first frame: made at a first showing, that cost
// the player as much again as the showing itself. Their faces and pictures still wait for that
// showing: loaded here they would add more to the memory held from the start than they save.
void prepareFirstShowings()
{
    auto *steps = new IdleSteps(Form1);
    steps->add([] { Form2->winId(); });
    steps->add([] { Form3->winId(); });
    steps->add([] { Form5->winId(); });
    QObject::connect(zastavka, &Tzastavka::firstFramePainted, steps, &IdleSteps::start);
}

} // namespace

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
