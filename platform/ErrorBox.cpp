#include "ErrorBox.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

#include <filesystem>

namespace {

// Beside its caption a title bar holds the window's icon and up to three buttons; this is room
// for them with most window managers' themes.
constexpr int kTitleBarExtras = 128;

int captionWidth(const QString &caption)
{
    QFont titleFont = QApplication::font();
    titleFont.setBold(true); // title bars often use a bold face, which is the wider one
    return QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarExtras;
}

// QMessageBox sizes itself to its layout's minimum when shown, so a spacer in the layout is what
// keeps it from shrinking under its caption.
void keepCaptionInSight(QMessageBox *box)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(captionWidth(box->windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QMessageBox *makeMessageBox(QMessageBox::Icon icon, const QString &message, const QString &detail)
{
    auto *box = new QMessageBox(icon, QApplication::applicationName(), message);
    // The message may quote text from a damaged file: never interpret it as markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!detail.isEmpty()) {
        box->setInformativeText(detail);
        // A file name is no markup either.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    keepCaptionInSight(box);
    return box;
}

QString errorDetail(const std::exception &error)
{
    const auto *fileError = dynamic_cast<const std::filesystem::filesystem_error *>(&error);
    if (!fileError)
        return {};
    const QString path = QFile::decodeName(fileError->path1().c_str());
    // errno 0: the system had no complaint; the file alone is the detail (say, one that ends early).
    const QString reason = fileError->code() ? QString::fromStdString(fileError->code().message()) : QString();
    if (path.isEmpty())
        return reason;
    return reason.isEmpty() ? path : path + QStringLiteral(": ") + reason;
}

void showErrorMessage(const QString &message, const QString &detail)
{
    if (PlatformObserver *observer = platformObserver()) {
        observer->errorShown(message, detail);
        return;
    }
    QScopedPointer<QMessageBox> box(makeMessageBox(QMessageBox::Critical, message, detail));
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
}

void showException(const std::exception &error)
{
    showErrorMessage(QString::fromUtf8(error.what()), errorDetail(error));
}

void runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        showException(error);
    }
}
