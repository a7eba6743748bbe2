#pragma once

class QPlainTextEdit;

// Lets assistive technology read a read-only text box as one static text, its lines joined into
// the sentences they break up, instead of a text field to be walked line by line.
void readAsOneText(QPlainTextEdit *memo);
