#pragma once
// The clinic's free notes: a title and a formatted body kept as Delta JSON.
#include "lockedFiles/masterListController.h"

namespace v1 {

class GeneralNotesController : public MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by GeneralNotesBinding")
public:
    explicit GeneralNotesController(QObject* parent = nullptr);

protected:
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    json::Json extraValues(int tab) const override;
};

// The editor cell of the notes and materia medica forms.
FormModel::Field richTextCell();

} // namespace v1
