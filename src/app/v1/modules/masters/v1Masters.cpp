/*
 * Each call looks up the app-wide state afresh and passes its note editor to the textMasters
 * helpers, or null when there is no host or no state.
 */
#include "v1/modules/masters/v1Masters.h"

#include "framework/AppHost.h"
#include "lockedFiles/textMasters.h"
#include "v1/dynamicFiles/globalController.h"

#include <QTextDocument>

namespace v1::masters {

GlobalController* globalController()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

std::function<void()> reloadSharedLists()
{
    // Captures nothing, so the job stays valid after the screen that asked for it is gone.
    return [] {
        if (GlobalController* gc = globalController()) {
            auto task = gc->fetchRecords();
            (void)task;
        }
    };
}

QString emptyDocumentText()
{
    return textMasters::emptyDocumentText();
}

void showInEditor(const QString& stored)
{
    GlobalController* gc = globalController();
    textMasters::showInEditor(gc ? gc->noteEditorController() : nullptr, stored);
}

QString editorText()
{
    GlobalController* gc = globalController();
    return textMasters::editorText(gc ? gc->noteEditorController() : nullptr);
}

// For example, "MateriaMedicineField" becomes qrc:/Quelvo/V1/MateriaMedicineField.qml.
QString cellUrl(const char* file)
{
    return QStringLiteral("qrc:/Quelvo/V1/%1.qml").arg(QLatin1String(file));
}

} // namespace v1::masters
