#include "LauncherNotice.h"

#include "ErrorBox.h"

#include <QScopedPointer>
#include <QString>
#include <QtGlobal>

namespace {

constexpr char kNoticeVariable[] = "KELVANE_LAUNCHER_NOTICE";
constexpr char kDetailVariable[] = "KELVANE_LAUNCHER_NOTICE_DETAIL";
// A launcher may pass on a whole log. Past this the box would grow beyond the screen, its OK button
// out of reach: the box shows the beginning, and the whole text scrolls under its details.
constexpr int kLongestShownText = 300;
constexpr int kMostShownLines = 5;
const QString kCut = QStringLiteral("\u2026");

QString takeVariable(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    qunsetenv(name);
    return value;
}

QString beginning(const QString &text)
{
    QString shown = text.section(u'\n', 0, kMostShownLines - 1).left(kLongestShownText);
    return shown.size() < text.size() ? shown + kCut : shown;
}

} // namespace

void showLauncherNotice()
{
    const QString notice = takeVariable(kNoticeVariable);
    const QString detail = takeVariable(kDetailVariable);
    if (notice.isEmpty())
        return;
    const QString shownNotice = beginning(notice);
    const QString shownDetail = beginning(detail);
    if ((shownNotice == notice && shownDetail == detail) || platformObserver()) {
        showErrorMessage(notice, detail);
        return;
    }
    QScopedPointer<QMessageBox> box(makeMessageBox(QMessageBox::Critical, shownNotice, shownDetail));
    box->setDetailedText(detail.isEmpty() ? notice : notice + QStringLiteral("\n\n") + detail);
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
}
