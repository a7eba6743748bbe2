#include "accessibility/Accessibility.h"

#include "accessibility/LineEditAccessible.h"
#include "accessibility/LinkAccessible.h"
#include "accessibility/PassingFocus.h"
#include "accessibility/PictureAccessible.h"
#include "accessibility/SpokenNoteAccessible.h"
#include "accessibility/StringGridAccessible.h"
#include "accessibility/TextCardAccessible.h"
#include "accessibility/WindowAccessible.h"

void installAccessibility()
{
    // Each factory answers for one class only, so their order does not matter; Qt keeps each once,
    // however often it is installed.
    for (const QAccessible::InterfaceFactory factory :
         { pictureFactory, linkFactory, lineEditFactory, stringGridFactory, textCardFactory, dialogFactory,
           spokenNoteFactory })
        QAccessible::installFactory(factory);
    PassingFocus::install();
}
