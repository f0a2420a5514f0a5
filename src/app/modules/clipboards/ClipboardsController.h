#pragma once
// The clinic's clipboard templates in the v2 workspace: short messages with
// placeholders, added and edited on the generic form page, and the three
// marks that choose the template other screens copy on their own. The form,
// the marks and the placeholder copies are the text masters' shared ones
// (lockedFiles/textMasters.h).
#include "modules/_master/v2MasterListController.h"

class ClipboardsController : public V2MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ClipboardsBinding")
public:
    explicit ClipboardsController(QObject* parent = nullptr);

    static ClipboardsController* to();
    static QString baseRoute() { return QStringLiteral("/v2-dashboard/clipboards"); }

    // A choice of a row's menu: "Edit", "Register", "PrescriptionBefore" or
    // "PrescriptionAfter".
    Q_INVOKABLE void rowMenuChosen(const QString& templateId, const QString& choice);
    // A placeholder of the form tapped: copied alone, then "Copied: " and it.
    Q_INVOKABLE void copyPlaceholder(const QString& placeholder);

protected:
    json::Json tabBody(int tab) const override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
};
