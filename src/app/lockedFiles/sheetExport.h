#pragma once
// Spreadsheet downloads built off the user-interface thread.
#include <QCoro/QCoroTask>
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

} // namespace sheetExport
