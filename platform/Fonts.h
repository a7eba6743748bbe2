#pragma once

// Maps the typefaces the windows name to fonts the setup installs, so the look does not
// depend on what happens to be on the user's desktop.
void installFontSubstitutes();
