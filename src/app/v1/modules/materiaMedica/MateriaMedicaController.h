#pragma once
// The doctor's formatted remarks on cabin medicines: the list of the cabin
// medicines that carry remarks, and a form that picks a medicine and writes
// its remarks (an update of the medicine; nothing is inserted).
#include "lockedFiles/masterListController.h"

namespace v1 {

class MateriaMedicaController : public MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by MateriaMedicaBinding")
public:
    explicit MateriaMedicaController(QObject* parent = nullptr);

    // The second filter: the empty document written with a raw line feed (16
    // characters), which is not how the editor stores it.
    static QString rawEmptyDocument();

    // The medicine chosen in the open form: the save goes to it, and its
    // remarks are shown (the loaded rows, else the service's record).
    void medicineChosen(const QString& medicineId);

protected:
    QList<json::Json> tabFilters(int tab) const override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    void adjustFormArguments(int tab, FormPageArguments& arguments) const override;
    QCoro::Task<> saveTabForm(int formNumber) override;

private:
    QCoro::Task<> loadRemarks(QString medicineId, quint64 ticket);
    quint64 m_choice = 0; // newest choice; older look-ups are dropped
};

} // namespace v1
