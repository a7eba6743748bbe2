#pragma once

#include "PlatformObserver.h"

#include <QMessageBox>

#include <exception>
#include <functional>

class QLabel;
class QString;

// The application-wide error box: the message of a failed operation, after which the program carries on.
// The detail, if any, is a second, smaller line under the message.
void showErrorMessage(const QString &message, const QString &detail = QString());
void showException(const std::exception &error);

// Runs an event handler and shows any exception it throws in the error box.
void runGuarded(const std::function<void()> &handler);

// For an error that names a file (a std::filesystem::filesystem_error): the file's path and the
// system's own reason, e.g. "/home/ann/KelvaneResults.txt: Input/output error". Empty otherwise.
QString errorDetail(const std::exception &error);

// A box in the program's style: the application's name as its caption, the message as plain text,
// the detail under it, and always wide enough for the window manager to show the whole caption.
// The caller adds the buttons and owns the box.
QMessageBox *makeMessageBox(QMessageBox::Icon icon, const QString &message, const QString &detail);

// The label that shows a box's detail (its informative text), or nullptr before it has one.
QLabel *detailLabel(const QMessageBox *box);
