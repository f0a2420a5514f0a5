#pragma once
// The medicine values (cabin medicines, posologies, Sachit posologies, vial
// repetitions) that the prescription screens offer, and the patient
// categories with their day limits and times.
#include "lockedFiles/masterListController.h"

namespace v1 {

class MedicinePatientController : public MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by MedicinePatientBinding")
    // The value type that tab 1 lists (kept by the app-wide state).
    Q_PROPERTY(QString valueTypeFilter READ valueTypeFilter NOTIFY valueTypeFilterChanged)
public:
    explicit MedicinePatientController(QObject* parent = nullptr);

    QString valueTypeFilter() const;
    // The drawer's choice: kept app-wide, then filterHelper.
    Q_INVOKABLE void chooseValueType(const QString& valueType);
    // Retitles tab 1 after the filter and reloads it from page 1.
    Q_INVOKABLE void filterHelper();

signals:
    void valueTypeFilterChanged();

protected:
    void startTabs() override;
    json::Json tabFilter(int tab) const override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    std::function<void()> afterSave(int tab) override;

private:
    QString m_localFilter = QStringLiteral("CABIN MEDICINE"); // without an app-wide state
};

} // namespace v1
