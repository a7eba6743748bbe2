#include "LauncherNotice.h"

#include "ErrorBox.h"

#include <QString>
#include <QtGlobal>

namespace {

constexpr char kNoticeVariable[] = "KELVANE_LAUNCHER_NOTICE";
constexpr char kDetailVariable[] = "KELVANE_LAUNCHER_NOTICE_DETAIL";

QString takeVariable(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    qunsetenv(name);
    return value;
}

} // namespace

void showLauncherNotice()
{
    const QString notice = takeVariable(kNoticeVariable);
    const QString detail = takeVariable(kDetailVariable);
    if (!notice.isEmpty())
        showErrorMessage(notice, detail);
}
