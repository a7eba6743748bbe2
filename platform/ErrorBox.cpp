#include "ErrorBox.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>

#include <filesystem>

namespace {

// Beside its caption a title bar holds the window's icon and up to three buttons; this is room
// for them with most window managers' themes.
constexpr int kTitleBarExtras = 128;
// A detail up to this wide stays on one line; a longer one wraps.
constexpr int kWidestDetail = 640;
// Between the box's icon and its texts, with room to spare.
constexpr int kIconGap = 32;
constexpr qreal kDetailFontScale = 0.9;

// A screen reader says a box's texts as the box comes up, after its name. Orca 43 (with Qt 6.4)
// reads every label of the box and then its description as well, so there the texts are said by
// the labels alone. Orca 48 (with Qt 6.8) reads the description instead of the labels, and without
// one only labels of three words or more: a detail such as an address would go unheard.
constexpr bool kAlertReadByItsDescription = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

int captionWidth(const QString &caption)
{
    QFont titleFont = QApplication::font();
    titleFont.setBold(true); // title bars often use a bold face, which is the wider one
    return QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarExtras;
}

// The width that shows each line of the detail whole, beside the box's icon.
int detailWidth(const QMessageBox *box, const QLabel *detail)
{
    const QFontMetrics metrics(detail->font());
    int widest = 0;
    for (const QString &line : detail->text().split(u'\n'))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const int icon = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    return qMin(icon + kIconGap + widest, kWidestDetail);
}

// QMessageBox sizes itself to its layout's minimum when shown, so a spacer in the layout is what
// keeps it from shrinking under its caption or wrapping a detail that fits on one line.
void setMinimumWidth(QMessageBox *box, int width)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

// QMessageBox offers no access to the label of its informative text, and only it lays out the
// icon, texts and buttons as the desktop's style wants them; so we find the label by the object
// name Qt gives it. The platform tests fail by name if a Qt release renames it.
QLabel *detailLabel(const QMessageBox *box)
{
    return box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
}

QMessageBox *makeMessageBox(QMessageBox::Icon icon, const QString &message, const QString &detail)
{
    auto *box = new QMessageBox(icon, QApplication::applicationName(), message);
    // The message may quote text from a damaged file: never interpret it as markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    int width = captionWidth(box->windowTitle());
    if (!detail.isEmpty()) {
        box->setInformativeText(detail);
        if (QLabel *label = detailLabel(box)) {
            // A file name is no markup either.
            label->setTextFormat(Qt::PlainText);
            QFont smaller = label->font();
            if (smaller.pointSizeF() > 0)
                smaller.setPointSizeF(smaller.pointSizeF() * kDetailFontScale);
            else
                smaller.setPixelSize(qRound(smaller.pixelSize() * kDetailFontScale));
            label->setFont(smaller);
            width = qMax(width, detailWidth(box, label));
        }
    }
    setMinimumWidth(box, width);
    if (kAlertReadByItsDescription)
        box->setAccessibleDescription(detail.isEmpty() ? message : message + u' ' + detail);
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
