#pragma once

// Lets assistive technology see the board's cells as buttons it can press, and other pictures as graphics.
void installPictureAccessibility();
