#pragma once
// What the four pages of one member share (visit history, writing pad,
// before/after media, ledger): they are child routes of a list ("/dashboard/
// register-enquiry", "/dashboard/cabin") opened with the member and the way
// back, list one kind of the member's records page by page, and open their
// add and edit forms on the v1 form page below the same list.
//
// Route arguments: "parentBase" (the list's route), "parentTab" (its tab, a
// whole number or its text), "useProfileData" (the member, a MemberInfo) and,
// for the media page, "selectedTitle". Without them the page goes to the v1
// home page.
#include "json/Json.h"
#include "lockedFiles/tabbedListController.h"
#include "v1/dataModels/member_info.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ImageUploadState;

namespace v1 {

class GlobalController;

class MemberPageController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("member pages derive their own controllers")
    // The page shows its skeleton until the arguments are read (the ledger:
    // until its balance is known).
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString callBack READ callBack NOTIFY memberChanged)
    Q_PROPERTY(QString parentBase READ parentBase NOTIFY memberChanged)
    Q_PROPERTY(int parentTab READ parentTab NOTIFY memberChanged)
    // The member's fields by name (empty before the arguments are read).
    Q_PROPERTY(QVariantMap member READ memberVariant NOTIFY memberChanged)

public:
    MemberPageController(QString childRoute, qint64 pageSize, QObject* parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    QString callBack() const { return m_callBack; }
    QString parentBase() const { return m_parentBase; }
    int parentTab() const { return m_parentTab; }
    QString childRoute() const { return m_childRoute; }
    const std::optional<MemberInfo>& useProfileData() const { return m_member; }
    QString memberId() const { return m_member ? m_member->id : QString(); }
    QString memberName() const { return m_member ? m_member->memberName : QString(); }

    // The arguments with which pages opened from here come back:
    // "parentBase", "parentTab", "useProfileData" (and the media kind).
    virtual QVariantMap parentCallback() const;

    // The picture of the form (ledger and media).
    ImageUploadState* imageState() const { return m_image; }

    // The back arrow: the opening list, on its tab.
    Q_INVOKABLE void goBack();

    // The member out of a route argument: a MemberInfo, or its JSON map.
    static std::optional<MemberInfo> memberFromArgument(const QVariant& value);
    // A tab number out of a route argument (a whole number or its text).
    static std::optional<int> tabFromArgument(const QVariant& value);

signals:
    void isLoadingChanged();
    void memberChanged();

protected:
    // The page starts when its view is up (onReady), not at init.
    void startTabs() override {}
    void onReady() override;

    // What differs between the pages.
    virtual QString pageTitle() const = 0;
    // {"useModel", "useWhere": {}, "useSort", "useLimit", "useMessage"}
    virtual json::Json pageTemplate() const = 0;
    // The conditions joined under "$and", in order.
    virtual json::Json pageConditions() const = 0;
    // Reads what the page needs beyond the three common arguments.
    virtual void readPageArguments(const QVariantMap&) {}
    // After the arguments: lowers the loading flag (the ledger first loads
    // its balance).
    virtual void startPage();

    json::Json tabBody(int tab) const override;
    bool isActivityAllowed(const QString& right) const override;

    GlobalController* gc() const;
    void setIsLoading(bool value);

    // Opens the page's form on the v1 form page below the parent list.
    void openMemberForm(const QString& formMode);
    // Checks the add or edit right (the check says "Limited Access!"); for
    // "EDIT" keeps the reference. False when refused.
    bool allowForm(const QString& formMode, const QString& editReference);
    // The save of the page's form: a copy of the tab's query with "useData";
    // a new entry (reference "0") goes to `insertPath` with "POST", an edited
    // one to "common/updateOne" with "PUT" and "useUpdateWhere". Success:
    // back to this page for the same member, the answer's message shown.
    // The busy flag is lowered on every path.
    QCoro::Task<> sendEntry(json::Json useData, QString insertPath);
    // The v1 busy flag (and the app-wide saving flag the validation raised).
    void setBusy(bool busy);
    // An error toast; the busy flags come down.
    void refuseSave(const QString& message);

private:
    QVariantMap memberVariant() const;

    QString m_childRoute;
    qint64 m_pageSize;
    bool m_isLoading = true;
    QString m_callBack;
    QString m_parentBase;
    int m_parentTab = 0;
    // The list search the page was opened from, handed back on return.
    QVariantMap m_parentSearch;
    std::optional<MemberInfo> m_member;
    ImageUploadState* m_image;
    QPointer<FormAction> m_saveAction;
};

// "2024-03-05" of a form's date value (a "yyyy-MM-dd" text or a date); today
// when empty.
QString formDay(const QVariant& value);
// A text counts as empty when absent, empty or "null".
bool isBlankText(const QVariant& value);

} // namespace v1
