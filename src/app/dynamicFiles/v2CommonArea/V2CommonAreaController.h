#pragma once
// The generic v2 form page: the one page that shows every add and edit form
// of the v2 workspace. An opener declares its fields and its save, and opens
// the page with them; the page shows the fields, runs the save, deletes an
// existing record (soft delete) and returns to the opener.
//
// The contract for an opener (route arguments, FormPageArguments):
//   - a list screen (TabbedListController) declares nothing here: it
//     overrides buildTabForm (the fields, from the edited record) and
//     fixedValues (values the form does not show); openTabForm opens this
//     page, and its save (innerPageValidation -> saveFormData1/2) sends the
//     record and returns to the list;
//   - any other opener fills FormPageArguments itself and opens
//     "/v2-dashboard/v2-common-area" (or "<patient list>/v2-common-area"):
//       FormPageArguments a;
//       a.callBack = formCallBack(listRoute, tab);   // or a route + parentCallback
//       a.formTitle = "Clinic Info";  a.formMode = "EDIT";
//       a.formFields = form;          // a FormModel the opener keeps alive
//       a.saveButtonTrigger = save;   // a FormAction: validate, raise the busy
//                                     // flag, send, leave the page, lower it
//       a.showDelete = false;  a.fetchTab = template;  a.formEditReference = id;
//       router.toNamed("/v2-dashboard/v2-common-area", a.toRouteArguments());
//     The page puts the form's key into GlobalStateController::formKey, so the
//     save reads the values by field name from FormModel::byKey(formKey).
// The page itself sends only the delete: "general/updateOne" (PUT) with a
// copy of "fetchTab", "useData" {"status": 0}, "useUpdateWhere",
// "skipMiddleWare" and "isDelete", after the "delete_data" right and the
// confirmation.
#include "framework/Controller.h"
#include "json/Json.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/formPageArguments.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class V2CommonAreaController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by V2CommonAreaBinding")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY pageChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageChanged)
    Q_PROPERTY(FormModel* formFields READ formFields NOTIFY pageChanged)
    Q_PROPERTY(bool showsDelete READ showsDelete NOTIFY pageChanged)
    Q_PROPERTY(bool autoHideMenu READ autoHideMenu NOTIFY pageChanged)
public:
    explicit V2CommonAreaController(QObject* parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    QString pageTitle() const { return m_pageTitle; }
    QString formTitle() const { return m_args.formTitle; }
    QString formMode() const { return m_args.formMode; }
    FormModel* formFields() const { return m_args.formFields; }
    bool showDelete() const { return m_args.showDelete; }
    QString formEditReference() const { return m_args.formEditReference; }
    const json::Json& fetchTab() const { return m_args.fetchTab; }
    // Where the page returns, and with which arguments.
    QString callBack() const { return m_callBack; }
    QVariantMap callbackArguments() const { return m_callbackArguments; }
    // The delete button: an existing record whose opener allows it.
    bool showsDelete() const { return m_args.showsDelete(); }
    // The page has hidden the frame's inline side menu.
    bool autoHideMenu() const { return m_autoHideMenu; }

    // Save button: runs the opener's save (nothing while busy or loading).
    Q_INVOKABLE void commonButtonClick();
    // Back arrow: to the return route, nothing saved.
    Q_INVOKABLE void goBack();
    // Delete button: right, confirmation, soft delete, return.
    Q_INVOKABLE void deleteClicked();
    QCoro::Task<> handleDelete();

signals:
    void pageChanged();

protected:
    void onReady() override;
    void onClose() override;

private:
    bool m_isLoading = true;
    QString m_pageTitle;
    FormPageArguments m_args;
    QString m_callBack;
    QVariantMap m_callbackArguments;
    bool m_autoHideMenu = false;
    bool m_deleting = false;
};
