/*
 * Builds spreadsheet rows through a callback, saves them as a file on a worker thread and reports
 * the outcome in a banner. download wraps buildAndSave: it raises the register's busy flag, awaits
 * the export and then stores the rows that came back. Two objects may vanish during that wait, so
 * the session state is looked up a second time and the owner is watched through a QPointer.
 */
#include "lockedFiles/sheetExport.h"

#include "crash/CrashReporter.h"
#include "framework/OffThread.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"

#include <QPointer>

QCoro::Task<QList<QVariantList>> sheetExport::buildAndSave(std::function<QList<QVariantList>()> build, QString exportName)
{
    if (SessionState* state = SessionState::find())
        state->setSaving(true);
    struct Saved {
        QList<QVariantList> rows;
        QString location;
    };
    // Declared outside the try block, so a failed build or write still returns a list, an empty
    // one.
    QList<QVariantList> rows;
    try {
        // Named, not a temporary of the co_await (g++ 12 can destroy such
        // temporaries twice).
        auto writing = offThread([build = std::move(build), exportName] {
            Saved s;
            s.rows = build();
            s.location = commonUtils::writeXlsxToDownloads(s.rows, exportName);
            return s;
        });
        Saved saved = co_await writing;
        rows = std::move(saved.rows);
        if (!saved.location.isEmpty())
            commonWidgets::myMaterialBanner(json::Json{{"message", json::toStd(QStringLiteral("File Saved: ") + saved.location)}});
    } catch (...) {
        crash::Capture extra;
        extra.hint = json::Json{{"message", "Error saving spreadsheet"}};
        crash::reporter().captureCurrentException(extra);
        commonWidgets::myMaterialBanner(json::Json{{"message", "Failed to save file"}}, QStringLiteral("error"));
    }
    // Found again: the state may have gone while the file was written.
    if (SessionState* state = SessionState::find())
        state->setSaving(false);
    co_return rows;
}

QCoro::Task<> sheetExport::download(QObject* owner, Download* state, std::function<void()> changed,
    std::function<QList<QVariantList>()> build, QString exportName)
{
    QPointer<QObject> alive(owner);
    state->busy = true;
    changed();
    QList<QVariantList> rows = co_await buildAndSave(std::move(build), std::move(exportName));
    // state is a member of owner, so it must not be touched once owner is gone.
    if (!alive)
        co_return;
    // Set before changed runs, so a listener that sees busy drop finds the new rows already in
    // place.
    state->rows = std::move(rows);
    state->busy = false;
    changed();
}
