#include "app/ExternalPrograms.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <filesystem>

#include "os/ProgramSearch.h"

#ifndef BRINDLE_SUPPORT_URL
#error "BRINDLE_SUPPORT_URL must be defined by the build (the support page's address)"
#endif

namespace brindle {

bool OpenSupportPage() {
    const QUrl url(QStringLiteral(BRINDLE_SUPPORT_URL), QUrl::StrictMode);
    if (!url.isValid()) {
        qWarning("The support page's address \"%s\" is not a valid URL: %s", BRINDLE_SUPPORT_URL,
                 qUtf8Printable(url.errorString()));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

std::optional<QString> FindLiveUpdateProgram(const QString& currentDirectory, const QString& searchPath) {
    // The live update program sits beside Brindle where it was unpacked, so the current
    // directory and the entries relative to it count.
    const ProgramSearch search{searchPath.toStdString(), std::filesystem::path(currentDirectory.toStdString())};
    const auto found = FindProgram(kLiveUpdateProgramName, search);
    if (!found) return std::nullopt;
    return QDir::cleanPath(QString::fromStdString(found->string()));
}

bool StartDetachedProgram(const QString& program, const QString& workingDirectory) {
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(workingDirectory);
    if (process.startDetached()) return true;
    qWarning("Could not start \"%s\" in \"%s\": %s", qUtf8Printable(program), qUtf8Printable(workingDirectory),
             qUtf8Printable(process.errorString()));
    return false;
}

}  // namespace brindle
