#include "v1/modules/masters/v1Masters.h"

#include "framework/AppHost.h"
#include "richtext/Delta.h"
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
    return [] {
        if (GlobalController* gc = globalController()) {
            auto task = gc->fetchRecords();
            (void)task;
        }
    };
}

QString emptyDocumentText()
{
    return QStringLiteral(R"([{"insert":"\n"}])");
}

void showInEditor(const QString& stored)
{
    GlobalController* gc = globalController();
    QTextDocument* doc = gc ? gc->noteEditorController() : nullptr;
    if (!doc)
        return;
    if (stored.trimmed().isEmpty())
        richtext::fromDelta(*doc, emptyDocumentText());
    else
        richtext::load(*doc, stored);
}

QString editorText()
{
    GlobalController* gc = globalController();
    QTextDocument* doc = gc ? gc->noteEditorController() : nullptr;
    return doc ? richtext::toDelta(*doc) : emptyDocumentText();
}

QString cellUrl(const char* file)
{
    return QStringLiteral("qrc:/Quelvo/V1/%1.qml").arg(QLatin1String(file));
}

} // namespace v1::masters
