#include "v1/modules/clipboardManager/ClipboardManagerController.h"

#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonConstants.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "v1/dataModels/clipboard_manager.h"
#include "launch/Launch.h"
#include "v1/modules/masters/v1Masters.h"

#include <QTimer>

namespace v1 {

ClipboardManagerController::ClipboardManagerController(QObject* parent)
    : MasterListController(listQuery::Edition::V1, parent)
{
    addTab({.title = QStringLiteral("Clipboard"),
        .query = listQuery::listTemplate(QStringLiteral("Clipboard"), "clipTitle", 50, QStringLiteral("Clipboard Info")),
        .parser = listParserOf<ClipboardManager>(&clipboardManagerFromJson),
        .searchFields = {QStringLiteral("clipTitle"), QStringLiteral("clipBody")}});
}

bool ClipboardManagerController::buildTabForm(int, FormModel& form, const QVariantMap& record)
{
    form.add({.name = QStringLiteral("clipTitle"),
        .label = QStringLiteral("Title"),
        .hint = QStringLiteral("-"),
        .value = record.value(QStringLiteral("clipTitle"), QString()).toString(),
        .validators = {FormModel::required()},
        .cell = QStringLiteral("OnePart"),
        .validateOnChange = true});
    form.add({.name = QStringLiteral("clipBody"),
        .kind = QStringLiteral("multiline"),
        .label = QStringLiteral("Clipboard Data"),
        .value = record.value(QStringLiteral("clipBody"), QString()).toString(),
        .validators = {FormModel::required()},
        .cell = QStringLiteral("OnePart"),
        .validateOnChange = true});
    QVariantList placeholders;
    for (const ClipboardBase& b : commonConstants::clipboardBase())
        placeholders.append(QVariantMap{{QStringLiteral("placeholder"), b.placeholder},
            {QStringLiteral("description"), b.description}});
    form.add({.name = QStringLiteral("clipboardBase"),
        .kind = QStringLiteral("custom"),
        .cell = QStringLiteral("OnePart"),
        .component = masters::cellUrl("ClipboardPlaceholderList"),
        .context = QVariantMap{{QStringLiteral("items"), placeholders},
            {QStringLiteral("controller"), QVariant::fromValue<QObject*>(this)}},
        .inValues = false});
    return true;
}

std::function<void()> ClipboardManagerController::afterSave(int)
{
    // The register and the prescription screen read the templates from the
    // shared lists.
    return masters::reloadSharedLists();
}

void ClipboardManagerController::copyPlaceholder(const QString& placeholder)
{
    launch::copyText(placeholder);
    QTimer::singleShot(100, [placeholder] {
        commonWidgets::myMaterialBanner(json::Json{{"message", ("Copied: " + placeholder).toStdString()}},
            QStringLiteral("info"));
    });
}

QString ClipboardManagerController::markTypeOf(const QString& choice)
{
    if (choice == QLatin1String("Register"))
        return QStringLiteral("isUseOnRegister");
    if (choice == QLatin1String("PrescriptionBefore"))
        return QStringLiteral("isUseOnPrescription");
    if (choice == QLatin1String("PrescriptionAfter"))
        return QStringLiteral("isUseOnPrescriptionExists");
    return {};
}

void ClipboardManagerController::rowMenuChosen(const QString& templateId, const QString& choice)
{
    if (choice == QLatin1String("Edit")) {
        commonUtils::prepareInputForm(this, QStringLiteral("EDIT"), 0, templateId);
        return;
    }
    const QString mark = markTypeOf(choice);
    if (mark.isEmpty() || templateId.isEmpty())
        return;
    auto task = markClipboard(templateId, mark);
    (void)task;
}

QCoro::Task<> ClipboardManagerController::markClipboard(QString templateId, QString markType)
{
    QPointer<ClipboardManagerController> self(this);
    json::Json body = json::Json::object();
    body["clipId"] = templateId.toStdString();
    body["markType"] = markType.toStdString();
    body["skipMiddleWare"] = true;
    try {
        const QString path = QStringLiteral("custom/markClipboard");
        const QString method = QStringLiteral("POST");
        json::Json answer = co_await BasicApiProvider::jsonApi(path, method, std::move(body), true);
        commonWidgets::myMaterialBanner(answer);
    } catch (...) {
        // Shown by the REST client; the list still shows the marks as stored.
    }
    if (self)
        commonUtils::resetThenFetchNewData(self, self->selectedTab());
}

} // namespace v1
