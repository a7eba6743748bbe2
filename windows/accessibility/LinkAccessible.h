#pragma once

// Lets assistive technology see a label made a link as a link: its text, where it leads, and a
// press action that opens it as a click does.
void installLinkAccessibility();
