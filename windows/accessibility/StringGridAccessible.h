#pragma once

// Lets assistive technology read a string grid as a table: its header row as the column headers,
// the rows in sight under it as read-only cells with nothing to press.
void installStringGridAccessibility();
