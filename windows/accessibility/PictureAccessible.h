#pragma once

// Lets assistive technology see the pictures the keyboard can reach (the board's cells, the title picture)
// as buttons it can press, and other pictures as graphics.
void installPictureAccessibility();
