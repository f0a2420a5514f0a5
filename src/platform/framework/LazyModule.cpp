/*
 * Loads a library at the first request for it, keeps the handle in a process-wide table under one
 * mutex, and resolves the symbol again on each call.
 */
#include "framework/LazyModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QtDebug>

namespace lazyModule {

void* entry(const QString& name, const char* symbol)
{
    static QMutex lock;
    // Loaded modules stay loaded: their code is referenced until the end.
    static QHash<QString, QLibrary*> loaded;
    const QMutexLocker guard(&lock);
    QLibrary* library = loaded.value(name);
    if (!library) {
        QStringList folders;
        // applicationDirPath() needs the application object; before one exists, only the build's
        // module folder is searched.
        if (QCoreApplication::instance())
            folders << QCoreApplication::applicationDirPath();
        folders << QStringLiteral(QUELVO_MODULE_DIR);
        QStringList errors;
        for (const QString& folder : folders) {
            auto* candidate = new QLibrary(QDir(folder).filePath(name));
            if (candidate->load()) {
                library = candidate;
                break;
            }
            errors << candidate->errorString();
            delete candidate;
        }
        if (!library) {
            // A failed name is stored as null, so value() gives null again and later calls retry
            // the folders, while contains() limits the warning to the first failure.
            if (!loaded.contains(name))
                qWarning("The module %s cannot be loaded: %s", qPrintable(name), qPrintable(errors.join(u"; ")));
            loaded.insert(name, nullptr);
            return nullptr;
        }
        loaded.insert(name, library);
    }
    return reinterpret_cast<void*>(library->resolve(symbol));
}

} // namespace lazyModule
