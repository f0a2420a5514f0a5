#pragma once
// The generic v1 form page: shows the fields a list handed over, runs the
// list's save, deletes an existing record (soft delete) and returns to the
// list it came from.
#include "framework/Controller.h"
#include "json/Json.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/formPageArguments.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace v1 {

class CommonAreaController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CommonAreaBinding")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY pageChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageChanged)
    Q_PROPERTY(FormModel* formFields READ formFields NOTIFY pageChanged)
    Q_PROPERTY(bool showsDelete READ showsDelete NOTIFY pageChanged)
    Q_PROPERTY(bool autoHideMenu READ autoHideMenu NOTIFY pageChanged)
public:
    explicit CommonAreaController(QObject* parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    QString pageTitle() const { return m_pageTitle; }
    QString formTitle() const { return m_formTitle; }
    QString formMode() const { return m_formMode; }
    FormModel* formFields() const { return m_formFields; }
    QString callBack() const { return m_callBack; }
    QVariantMap parentCallback() const { return m_parentCallback; }
    const json::Json& fetchTab() const { return m_fetchTab; }
    QString formEditReference() const { return m_formEditReference; }
    bool showDelete() const { return m_showDelete; }
    // The delete button: only for an existing record whose list allows it.
    bool showsDelete() const { return m_showDelete && m_formMode == QLatin1String("EDIT"); }
    bool autoHideMenu() const { return m_autoHideMenu; }

    // Save: runs the list's save operation (which validates, raises the busy
    // flag, sends and returns itself).
    Q_INVOKABLE void commonButtonClick();
    // Back arrow: to the list, nothing saved.
    Q_INVOKABLE void goBack();
    // Delete button: right, confirmation, soft delete, return.
    Q_INVOKABLE void deleteClicked();
    QCoro::Task<> deleteRecord();

    // The soft-delete body: the list's query template with "useData"
    // {"status": 0}, "useUpdateWhere", "skipMiddleWare" and "isDelete".
    static json::Json deleteBody(const json::Json& fetchTab, const QString& reference);

signals:
    void pageChanged();

protected:
    void onReady() override;
    void onClose() override;

private:
    bool m_isLoading = true;
    QString m_pageTitle;
    QString m_formTitle;
    QString m_formMode = QStringLiteral("NEW");
    QPointer<FormModel> m_formFields;
    QPointer<FormAction> m_saveButtonTrigger;
    QVariantMap m_parentCallback;
    QString m_callBack;
    json::Json m_fetchTab = json::Json::object();
    QString m_formEditReference;
    bool m_showDelete = true;
    bool m_autoHideMenu = false;
    bool m_deleting = false;
};

} // namespace v1
