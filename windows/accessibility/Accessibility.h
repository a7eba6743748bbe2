#pragma once

// Installs every way our controls and windows are shown to assistive technology: the pictures,
// the links, the high-score table, the rules card and the plain windows read as dialogs. Called
// once, before the first window is built: a widget's interface is made as soon as the widget
// announces itself, and Qt keeps the one it made.
void installAccessibility();
