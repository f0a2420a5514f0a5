/*
 * Packs what a list screen hands to the generic form page into a route map, and unpacks that map
 * on the page into the same struct. The way back is derived from the struct too: a route and its
 * arguments come from callBack, or from parentCallback when one was given, and go to the host's
 * router. Both directions share the key constants, so a renamed key stays matched.
 */
#include "lockedFiles/formPageArguments.h"

#include "framework/AppHost.h"
#include "lockedFiles/formModel.h"

namespace {
const QString kCallBack = QStringLiteral("callBack");
const QString kParentCallback = QStringLiteral("parentCallback");
const QString kFormTitle = QStringLiteral("formTitle");
const QString kFormMode = QStringLiteral("formMode");
const QString kFormFields = QStringLiteral("formFields");
const QString kSaveButtonTrigger = QStringLiteral("saveButtonTrigger");
const QString kShowDelete = QStringLiteral("showDelete");
const QString kFetchTab = QStringLiteral("fetchTab");
const QString kFormEditReference = QStringLiteral("formEditReference");
const QString kAutoHideMenu = QStringLiteral("autoHideMenu");
} // namespace

QVariantMap FormPageArguments::toRouteArguments() const
{
    QVariantMap m;
    m.insert(kCallBack, callBack);
    // The key is left out when there is no value, so that the reader finds it absent and takes the
    // "?tab=" way back.
    if (parentCallback)
        m.insert(kParentCallback, *parentCallback);
    m.insert(kFormTitle, formTitle);
    m.insert(kFormMode, formMode);
    // The map holds a plain pointer and does not own the form, which must still exist when the
    // page reads it.
    m.insert(kFormFields, QVariant::fromValue<QObject*>(formFields.data()));
    m.insert(kSaveButtonTrigger, QVariant::fromValue<QObject*>(saveButtonTrigger.data()));
    m.insert(kShowDelete, showDelete);
    m.insert(kFetchTab, QVariant::fromValue(FormQueryTemplate{fetchTab}));
    m.insert(kFormEditReference, formEditReference);
    m.insert(kAutoHideMenu, autoHideMenu);
    return m;
}

std::optional<FormPageArguments> FormPageArguments::fromRouteArguments(const QVariantMap& arguments)
{
    if (arguments.isEmpty())
        return std::nullopt;
    FormPageArguments a;
    a.callBack = arguments.value(kCallBack).toString();
    // A null entry counts as absent, because returnRoute() and returnArguments() branch on whether
    // the optional is set.
    if (arguments.contains(kParentCallback) && arguments.value(kParentCallback).isValid()
        && !arguments.value(kParentCallback).isNull())
        a.parentCallback = arguments.value(kParentCallback).toMap();
    if (arguments.contains(kFormTitle))
        a.formTitle = arguments.value(kFormTitle).toString();
    if (arguments.contains(kFormMode))
        a.formMode = arguments.value(kFormMode).toString();
    // A missing object or one of another type gives null.
    a.formFields = qobject_cast<FormModel*>(arguments.value(kFormFields).value<QObject*>());
    a.saveButtonTrigger = qobject_cast<FormAction*>(arguments.value(kSaveButtonTrigger).value<QObject*>());
    a.showDelete = arguments.value(kShowDelete).toBool();
    // A FormQueryTemplate gives its body unchanged; other valid values are converted to JSON.
    const QVariant fetchTab = arguments.value(kFetchTab);
    if (fetchTab.canConvert<FormQueryTemplate>() && fetchTab.metaType() == QMetaType::fromType<FormQueryTemplate>())
        a.fetchTab = fetchTab.value<FormQueryTemplate>().body;
    else if (fetchTab.isValid())
        a.fetchTab = json::fromVariant(fetchTab);
    // A list or plain value becomes {}, so fetchTab is an object for its readers.
    if (!a.fetchTab.is_object())
        a.fetchTab = json::Json::object();
    if (arguments.contains(kFormEditReference))
        a.formEditReference = arguments.value(kFormEditReference).toString();
    a.autoHideMenu = arguments.value(kAutoHideMenu).toBool();
    return a;
}

QString FormPageArguments::pageTitle() const
{
    return (isEdit() ? QStringLiteral("Edit ") : QStringLiteral("New ")) + formTitle;
}

QString FormPageArguments::returnRoute() const
{
    if (parentCallback)
        return callBack;
    // For "/list?tab=2" this gives "/list", and returnArguments() gives tab "2", as a string.
    return callBack.section(QLatin1Char('?'), 0, 0);
}

QVariantMap FormPageArguments::returnArguments() const
{
    if (parentCallback)
        return *parentCallback;
    // The text after the last "=" (the whole text when it holds none).
    return {{QStringLiteral("tab"), callBack.section(QLatin1Char('='), -1)}};
}

void FormPageArguments::returnToCaller() const
{
    returnToRoute(returnRoute(), returnArguments());
}

QString formCallBack(const QString& listRoute, int tab)
{
    return listRoute + QStringLiteral("?tab=") + QString::number(tab);
}

void returnToRoute(const QString& route, const QVariantMap& arguments)
{
    AppHost* host = AppHost::current();
    // Without a host the call does nothing.
    if (!host)
        return;
    // The router goes back to the route's entry when the history holds one.
    host->router().offNamed(route, arguments);
}
