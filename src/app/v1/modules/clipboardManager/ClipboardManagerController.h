#pragma once
// The clinic's text templates: a title and a body with placeholders, and the
// three marks that choose the template copied without asking.
#include "lockedFiles/masterListController.h"

namespace v1 {

class ClipboardManagerController : public MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ClipboardManagerBinding")
public:
    explicit ClipboardManagerController(QObject* parent = nullptr);

    // A choice of a row's menu: "Edit", "Register", "PrescriptionBefore" or
    // "PrescriptionAfter".
    Q_INVOKABLE void rowMenuChosen(const QString& templateId, const QString& choice);
    // A placeholder of the form tapped: copied alone, then "Copied: " and it.
    Q_INVOKABLE void copyPlaceholder(const QString& placeholder);

protected:
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    std::function<void()> afterSave(int tab) override;
};

} // namespace v1
