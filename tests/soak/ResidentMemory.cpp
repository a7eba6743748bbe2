#include "ResidentMemory.h"

#include <QFile>
#include <QList>

#include <malloc.h>
#include <unistd.h>

qint64 residentBytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    // Fields: size resident shared text lib data dt, all in pages.
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    bool ok = false;
    const qint64 residentPages = fields.value(1).toLongLong(&ok);
    return ok ? residentPages * sysconf(_SC_PAGESIZE) : -1;
}
