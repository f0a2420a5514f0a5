#pragma once
// The visit history of one member: the finished visits, newest first, with
// their medicines; a visit's medicine slip is printed, or the visit opened
// for correction by a prescriber allowed to edit prescriptions.
#include "v1/modules/memberProfile/MemberPageController.h"

namespace v1 {

class MemberProfileController : public v1::MemberPageController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by MemberProfileBinding")
public:
    explicit MemberProfileController(QObject* parent = nullptr);

    // What the row of visit `row` shows: "entryType", "day" ("dd"), "month"
    // ("MMM"), "year" ("y"), "daysAgo", "visitDetails", "chips" ([{kind,
    // name, second, third}]), "appNote", "rubrics" (the non-empty ones),
    // "doctor" (the seeing cabin's staff name, or "Doctor").
    Q_INVOKABLE QVariantMap visitRow(int row) const;
    // The row's "Print": the medicine slip of the visit on the print page.
    Q_INVOKABLE void printVisit(int row);
    // The row's "Modify": the edit-prescription screen, only with the right
    // "allow_prescription_edit"; otherwise "Limited Access!".
    Q_INVOKABLE void modifyVisit(int row);

    // The route arguments of the two actions (tests read them).
    QVariantMap printArguments(int row) const;
    QVariantMap modifyArguments(int row) const;

protected:
    QString pageTitle() const override;
    json::Json pageTemplate() const override;
    json::Json pageConditions() const override;
};

} // namespace v1
