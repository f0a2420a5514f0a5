/*
 * Builds the template form, turns row-menu choices into requests, and moves note text between its
 * stored form and an editor document. A mark chosen in the menu goes from rowMenuChosen through
 * markTypeOf into the markClipboard coroutine, which posts it and then refreshes the list. For
 * notes, showInEditor fills the document, richTextCell places it on a form and editorText reads it
 * back. The functions keep no state of their own: it lives in the controller, form or document
 * passed in.
 */
#include "lockedFiles/textMasters.h"

#include "launch/Launch.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonConstants.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/tabbedListController.h"
#include "richtext/Delta.h"

#include <QTextDocument>
#include <QTimer>

namespace textMasters {

namespace {

QString cellUrl(const char* file)
{
    return QStringLiteral("qrc:/Quelvo/%1.qml").arg(QLatin1String(file));
}

} // namespace

QString markTypeOf(const QString& choice)
{
    if (choice == QLatin1String("Register"))
        return QStringLiteral("isUseOnRegister");
    if (choice == QLatin1String("PrescriptionBefore"))
        return QStringLiteral("isUseOnPrescription");
    if (choice == QLatin1String("PrescriptionAfter"))
        return QStringLiteral("isUseOnPrescriptionExists");
    // The empty result makes markClipboard return at its first test, so an unknown menu value
    // causes neither a request nor a reload.
    return {};
}

void addTemplateFields(FormModel& form, const QVariantMap& record, QObject* controller, int bodyLines)
{
    // A key missing from the record falls back to an empty string, so an empty map gives a blank
    // form.
    form.add({.name = QStringLiteral("clipTitle"),
        .label = QStringLiteral("Title"),
        .hint = QStringLiteral("-"),
        .value = record.value(QStringLiteral("clipTitle"), QString()).toString(),
        .validators = {FormModel::required()},
        .cell = QStringLiteral("OnePart"),
        .validateOnChange = true});
    FormModel::Field body{.name = QStringLiteral("clipBody"),
        .kind = QStringLiteral("multiline"),
        .label = QStringLiteral("Clipboard Data"),
        .value = record.value(QStringLiteral("clipBody"), QString()).toString(),
        .validators = {FormModel::required()},
        .cell = QStringLiteral("OnePart"),
        .validateOnChange = true};
    // With the default of 0 no "lines" entry is made at all, rather than one holding zero.
    if (bodyLines > 0)
        body.extra = {{QStringLiteral("lines"), bodyLines}};
    form.add(std::move(body));
    QVariantList placeholders;
    for (const ClipboardBase& b : commonConstants::clipboardBase())
        placeholders.append(QVariantMap{{QStringLiteral("placeholder"), b.placeholder},
            {QStringLiteral("description"), b.description}});
    // The list is there to be tapped, not filled in, so it stays out of the form's values; its
    // items and the controller reach the QML cell through the context.
    form.add({.name = QStringLiteral("clipboardBase"),
        .kind = QStringLiteral("custom"),
        .cell = QStringLiteral("OnePart"),
        .component = cellUrl("ClipboardPlaceholderList"),
        .context = QVariantMap{{QStringLiteral("items"), placeholders},
            {QStringLiteral("controller"), QVariant::fromValue<QObject*>(controller)}},
        .inValues = false});
}

void copyPlaceholder(const QString& placeholder)
{
    launch::copyText(placeholder);
    // The lambda holds its own copy of the text, since the reference parameter may be gone when
    // the timer fires.
    QTimer::singleShot(100, [placeholder] {
        commonWidgets::myMaterialBanner(json::Json{{"message", ("Copied: " + placeholder).toStdString()}},
            QStringLiteral("info"));
    });
}

// Parameters are taken by value so that they live in the coroutine frame; references could dangle
// once the caller goes on after the first suspension.
QCoro::Task<> markClipboard(QPointer<TabbedListController> controller, QString path, QString templateId,
    QString markType)
{
    if (!controller || templateId.isEmpty() || markType.isEmpty())
        co_return;
    json::Json body = json::Json::object();
    body["clipId"] = templateId.toStdString();
    body["markType"] = markType.toStdString();
    body["skipMiddleWare"] = true;
    try {
        const QString method = QStringLiteral("POST");
        json::Json answer = co_await BasicApiProvider::jsonApi(path, method, std::move(body), true);
        commonWidgets::myMaterialBanner(answer);
    } catch (...) {
        // Shown by the REST client; the list still shows the marks as stored.
    }
    // The controller may have been destroyed while the answer was awaited; the QPointer is then
    // null, hence the second test.
    if (controller)
        commonUtils::resetThenFetchNewData(controller, controller->selectedTab());
}

void rowMenuChosen(TabbedListController* controller, const QString& markPath, const QString& templateId,
    const QString& choice)
{
    if (choice == QLatin1String("Edit")) {
        commonUtils::prepareInputForm(controller, QStringLiteral("EDIT"), 0, templateId);
        return;
    }
    // The task is dropped, not awaited: a QCoro task starts at once and its coroutine runs on
    // after the task object is gone.
    auto task = markClipboard(QPointer<TabbedListController>(controller), markPath, templateId, markTypeOf(choice));
    (void)task;
}

QString emptyDocumentText()
{
    // In the raw string \n stays a backslash and an n, the JSON escape; a real line break inside a
    // JSON string would be invalid.
    return QStringLiteral(R"([{"insert":"\n"}])");
}

void showInEditor(QTextDocument* document, const QString& stored)
{
    if (!document)
        return;
    // Text of spaces or line breaks alone counts as empty too. Trimming serves only this test:
    // load receives the text as stored.
    if (stored.trimmed().isEmpty())
        richtext::fromDelta(*document, emptyDocumentText());
    else
        richtext::load(*document, stored);
}

QString editorText(const QTextDocument* document)
{
    return document ? richtext::toDelta(*document) : emptyDocumentText();
}

FormModel::Field richTextCell(QTextDocument* document, const QString& hint, const QVariantMap& look)
{
    // The save reads the document, not a form value.
    QVariantMap context = look;
    // Inserted after the look is copied, so this document replaces any "document" key in it. The
    // map holds a plain pointer and does not keep the document alive, so the document must outlive
    // the cell.
    context.insert(QStringLiteral("document"), QVariant::fromValue<QObject*>(document));
    return {.name = QStringLiteral("noteEditor"),
        .kind = QStringLiteral("custom"),
        .hint = hint,
        .cell = QStringLiteral("OnePart"),
        .component = cellUrl("MasterRichTextField"),
        .context = context,
        .inValues = false};
}

} // namespace textMasters
