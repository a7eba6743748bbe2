#pragma once

// Lets assistive technology read a spoken note as a line of text: its last words as its name.
void installSpokenNoteAccessibility();
