#include "BankSettings.h"

#include <QFileInfo>

QString BankSettings::bankPathBeside(const QString &executableFilePath)
{
    // The folder is cut at the last separator and keeps it; a bare program name means
    // the current folder, made absolute so that error messages show where we looked.
    QString folder = QFileInfo(executableFilePath).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QLatin1String(kFileName);
}
