/*
 * Serves one tab of clipboard templates through the generic master list: the constructor registers
 * the tab, tabBody composes each list request from its query, filter and paging, and the form
 * fields, placeholder copies and row menu are handed to textMasters.
 */
#include "modules/clipboards/ClipboardsController.h"

#include "dataModels/clipboard.h"
#include "framework/AppHost.h"
#include "lockedFiles/textMasters.h"
#include "lockedFiles/deskCore.h"

ClipboardsController::ClipboardsController(QObject* parent)
    : V2MasterListController(parent)
{
    // A page holds 50 templates, and a search looks in both title and body.
    addTab({.title = QStringLiteral("Clipboard"),
        .query = listQuery::listTemplate(QStringLiteral("Clipboard"), "clipTitle", 50, QStringLiteral("Clipboard")),
        .parser = listParserOf<Clipboard>(&clipboardFromMap),
        .searchFields = {QStringLiteral("clipTitle"), QStringLiteral("clipBody")}});
}

ClipboardsController* ClipboardsController::to()
{
    // Null without a running host, so a caller has to check the result.
    AppHost* host = AppHost::current();
    return host ? host->locator().find<ClipboardsController>() : nullptr;
}

json::Json ClipboardsController::tabBody(int tab) const
{
    return deskCore::listBody(fetchTab(tab), tabFilter(tab), pageSize(tab), usePage(tab));
}

bool ClipboardsController::buildTabForm(int, FormModel& form, const QVariantMap& record)
{
    textMasters::addTemplateFields(form, record, this, 12);
    return true;
}

void ClipboardsController::copyPlaceholder(const QString& placeholder)
{
    textMasters::copyPlaceholder(placeholder);
}

void ClipboardsController::rowMenuChosen(const QString& templateId, const QString& choice)
{
    textMasters::rowMenuChosen(this, QStringLiteral("customize/markClipboard"), templateId, choice);
}
