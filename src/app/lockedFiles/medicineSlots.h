#pragma once
// The editable medicine lines of a v2 prescription form, shared by the
// consultation and the edit of a saved prescription. A line holds its medicine type and the
// three texts the doctor types (medicine, dosage, posology). A removed line
// stays in the list, inactive, so that ids are never reused and its texts are
// kept; only active lines are shown and saved.
//
//   MedicineSlotList lines;
//   lines.addMedicineSlot(type);            // empty line of a medicine type
//   lines.addPrefilledMedicineSlot(saved);  // line copied from a saved medicine
//   lines.slotAt(0)->setIsActive(false);    // the line's close icon
//   QList<Medicine> out = lines.savedMedicines();
#include "dataModels/medicine_type.h"
#include "dataModels/prescription_patient.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class MedicineSlot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the medicine line list")
    Q_PROPERTY(int id READ id CONSTANT)
    Q_PROPERTY(QString typeId READ typeId CONSTANT)
    Q_PROPERTY(QString typeName READ typeName CONSTANT)
    Q_PROPERTY(QString dosageDisplay READ dosageDisplay CONSTANT)
    // The texts of the line's three fields (the view's editors write them).
    Q_PROPERTY(QString medicine READ medicine WRITE setMedicine NOTIFY medicineChanged)
    Q_PROPERTY(QString dosage READ dosage WRITE setDosage NOTIFY dosageChanged)
    Q_PROPERTY(QString posology READ posology WRITE setPosology NOTIFY posologyChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
public:
    MedicineSlot(int id, QString typeId, QString typeName, QString dosageDisplay, QObject* parent = nullptr);

    int id() const { return m_id; }
    QString typeId() const { return m_typeId; }
    QString typeName() const { return m_typeName; }
    QString dosageDisplay() const { return m_dosageDisplay; }
    QString medicine() const { return m_medicine; }
    void setMedicine(const QString& text);
    QString dosage() const { return m_dosage; }
    void setDosage(const QString& text);
    QString posology() const { return m_posology; }
    void setPosology(const QString& text);
    bool isActive() const { return m_isActive; }
    void setIsActive(bool active);

    // An active line with a medicine (neither empty nor the text "null").
    bool isSaved() const;
    // The line as a saved medicine.
    Medicine toMedicine() const;

signals:
    void medicineChanged();
    void dosageChanged();
    void posologyChanged();
    void isActiveChanged();

private:
    int m_id;
    QString m_typeId;
    QString m_typeName;
    QString m_dosageDisplay;
    QString m_medicine;
    QString m_dosage;
    QString m_posology;
    bool m_isActive = true;
};

class MedicineSlotList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the controller of its screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Lines shown (active ones).
    Q_PROPERTY(int activeCount READ activeCount NOTIFY activeCountChanged)
public:
    enum Role { SlotRole = Qt::UserRole + 1, IdRole, IsActiveRole };

    explicit MedicineSlotList(QObject* parent = nullptr);
    ~MedicineSlotList() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_slots.size()); }
    int activeCount() const;
    Q_INVOKABLE MedicineSlot* slotAt(int row) const;
    const QList<MedicineSlot*>& all() const { return m_slots; }

    // The id the next line gets: one more than the last line's, 0 for the
    // first line.
    int nextId() const;
    // Appends an empty active line of the medicine type.
    MedicineSlot* addMedicineSlot(const MedicineType& type);
    // Appends an active line filled from a saved medicine.
    MedicineSlot* addPrefilledMedicineSlot(const Medicine& medicine);
    // Every line becomes inactive (a prefill replaces the lines shown).
    void deactivateAll();
    // The medicines to save: the saved lines (MedicineSlot::isSaved), in order.
    QList<Medicine> savedMedicines() const;
    // Releases every line (the screen closes).
    void clear();

signals:
    void countChanged();
    void activeCountChanged();

private:
    MedicineSlot* append(MedicineSlot* slot);

    QList<MedicineSlot*> m_slots;
};
