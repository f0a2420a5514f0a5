#pragma once
// The route arguments with which a list screen opens the generic form page of
// its generation, and how the page reads them and returns.
//
//   FormPageArguments args;
//   args.callBack = "/v2-dashboard/master-medicine-tags?tab=0";
//   args.formTitle = "Patient Tags";  args.formMode = "EDIT";
//   args.formFields = form;  args.saveButtonTrigger = action;
//   args.showDelete = true;  args.fetchTab = template;  args.formEditReference = id;
//   router.toNamed("/v2-dashboard/v2-common-area", args.toRouteArguments());
//
//   // on the page:
//   auto a = FormPageArguments::fromRouteArguments(arguments());
//   a.pageTitle();            // "Edit Patient Tags"
//   a.returnToCaller();       // back to the list, on its tab
#include "json/Json.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class FormModel;

// The query template as it travels in the route arguments: kept whole, key
// order included (a QVariantMap would sort the keys).
struct FormQueryTemplate {
    json::Json body;
};
Q_DECLARE_METATYPE(FormQueryTemplate)

// An operation without arguments that a view can run (the page's save button).
class FormAction : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the controllers")
public:
    explicit FormAction(std::function<void()> action, QObject* parent = nullptr)
        : QObject(parent), m_action(std::move(action)) {}
    Q_INVOKABLE void trigger()
    {
        if (m_action)
            m_action();
    }

private:
    std::function<void()> m_action;
};

struct FormPageArguments {
    // The route to return to, followed by "?tab=" and the opening tab's index
    // (a screen of one patient: its own route without the suffix).
    QString callBack;
    // The arguments to return with; absent: {"tab": the text after the last
    // "=" of callBack (the whole text when it holds none)}, to the part of
    // callBack before the first "?".
    std::optional<QVariantMap> parentCallback;
    QString formTitle;
    QString formMode = QStringLiteral("NEW");
    QPointer<FormModel> formFields;
    QPointer<FormAction> saveButtonTrigger;
    bool showDelete = false;
    json::Json fetchTab = json::Json::object();
    QString formEditReference = QStringLiteral("0");
    bool autoHideMenu = false;

    // The route arguments (fetchTab as a FormQueryTemplate; objects as QObject
    // pointers).
    QVariantMap toRouteArguments() const;
    // Reads the arguments with the defaults of the v2 page (no "formTitle":
    // "", no "formMode": "NEW"); nothing for an empty map (the page then
    // goes home).
    static std::optional<FormPageArguments> fromRouteArguments(const QVariantMap& arguments);

    // "New " or "Edit " followed by the title.
    QString pageTitle() const;
    bool isEdit() const { return formMode == QLatin1String("EDIT"); }
    // The delete button shows only for a flag set in "EDIT" mode.
    bool showsDelete() const { return showDelete && isEdit(); }
    // Where the page returns, and with which arguments.
    QString returnRoute() const;
    QVariantMap returnArguments() const;
    // Leaves the page for returnRoute() with returnArguments().
    void returnToCaller() const;
};

// "callBack" of a list form: the list route, "?tab=" and the tab index.
QString formCallBack(const QString& listRoute, int tab);

// Leaves the current page for a fresh page of `route` opened with
// `arguments`: the pages above the newest page of the route (when it is in
// the history) are closed and that page is replaced, so the list starts
// again on the tab the arguments name.
void returnToRoute(const QString& route, const QVariantMap& arguments);
