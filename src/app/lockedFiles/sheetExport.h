#pragma once
// Spreadsheet downloads built off the user-interface thread.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

namespace sheetExport {

// Builds the rows with `build`, then writes and saves them as
// commonUtils::saveXlsx does (busy flag, "File Saved: " toast, or the report
// and "Failed to save file"). The build and the writing run on a worker
// thread, so a register of thousands of rows never freezes the window:
// `build` must own what it reads (copies of the records). Gives the rows
// built; empty when the export failed. Never fails towards its caller.
QCoro::Task<QList<QVariantList>> buildAndSave(std::function<QList<QVariantList>()> build, QString exportName);

// A register's download: busy while its sheet is built and saved, then the
// rows of the last sheet saved.
struct Download {
    bool busy = false;
    QList<QVariantList> rows;
};

// One download of `owner`'s register into `state` (a member of `owner`):
// `changed` runs whenever `busy` moves. The owner may be closed meanwhile.
QCoro::Task<> download(QObject* owner, Download* state, std::function<void()> changed,
    std::function<QList<QVariantList>()> build, QString exportName);

} // namespace sheetExport
