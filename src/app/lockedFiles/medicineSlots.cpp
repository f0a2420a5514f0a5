/*
 * Keeps the medicine rows of a form as a list model of slot objects that views can edit directly.
 * Both add methods go through append, which wires a slot's active flag to the model's signals. A
 * row is taken out by deactivating it, not by removing it, and savedMedicines later copies out
 * just the rows worth keeping. Only clear() empties the list.
 */
#include "lockedFiles/medicineSlots.h"

MedicineSlot::MedicineSlot(int id, QString typeId, QString typeName, QString dosageDisplay, QObject* parent)
    : QObject(parent), m_id(id), m_typeId(std::move(typeId)), m_typeName(std::move(typeName)),
      m_dosageDisplay(std::move(dosageDisplay))
{
}

// Setting the same text again emits nothing, which lets a two-way binding between a field and the
// slot settle; the other setters follow the same rule.
void MedicineSlot::setMedicine(const QString& text)
{
    if (text == m_medicine)
        return;
    m_medicine = text;
    emit medicineChanged();
}

void MedicineSlot::setDosage(const QString& text)
{
    if (text == m_dosage)
        return;
    m_dosage = text;
    emit dosageChanged();
}

void MedicineSlot::setPosology(const QString& text)
{
    if (text == m_posology)
        return;
    m_posology = text;
    emit posologyChanged();
}

void MedicineSlot::setIsActive(bool active)
{
    if (active == m_isActive)
        return;
    m_isActive = active;
    emit isActiveChanged();
}

// The literal text "null" counts as no medicine, just like an empty one.
bool MedicineSlot::isSaved() const
{
    return m_isActive && !m_medicine.isEmpty() && m_medicine != QLatin1String("null");
}

Medicine MedicineSlot::toMedicine() const
{
    Medicine m;
    m.typeId = m_typeId;
    m.typeName = m_typeName;
    m.dosageDisplay = m_dosageDisplay;
    m.medicine = m_medicine;
    m.dosage = m_dosage;
    m.posology = m_posology;
    return m;
}

MedicineSlotList::MedicineSlotList(QObject* parent) : QAbstractListModel(parent) {}

// The slots are created with the list as their QObject parent, so they are freed with it and need
// no deletion here.
MedicineSlotList::~MedicineSlotList() = default;

int MedicineSlotList::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : int(m_slots.size());
}

QVariant MedicineSlotList::data(const QModelIndex& index, int role) const
{
    MedicineSlot* slot = slotAt(index.row());
    if (!index.isValid() || !slot)
        return {};
    switch (role) {
    case SlotRole: return QVariant::fromValue(slot);
    case IdRole: return slot->id();
    case IsActiveRole: return slot->isActive();
    default: return {};
    }
}

QHash<int, QByteArray> MedicineSlotList::roleNames() const
{
    return {{SlotRole, "slot"}, {IdRole, "slotId"}, {IsActiveRole, "isActive"}};
}

int MedicineSlotList::activeCount() const
{
    return int(std::count_if(m_slots.begin(), m_slots.end(), [](MedicineSlot* s) { return s->isActive(); }));
}

MedicineSlot* MedicineSlotList::slotAt(int row) const
{
    return row >= 0 && row < m_slots.size() ? m_slots.at(row) : nullptr;
}

// Counts on from the last row, active or not: after ids 0, 1 and 2 the next is 3. Numbering starts
// at 0 again after clear(), so an id is unique only within the current contents.
int MedicineSlotList::nextId() const
{
    return m_slots.isEmpty() ? 0 : m_slots.last()->id() + 1;
}

MedicineSlot* MedicineSlotList::append(MedicineSlot* slot)
{
    const int row = int(m_slots.size());
    // The row is looked up when the signal arrives, not captured. A slot that clear() has already
    // taken out but not yet deleted is not found, and no dataChanged is sent for it.
    connect(slot, &MedicineSlot::isActiveChanged, this, [this, slot]() {
        const int at = int(m_slots.indexOf(slot));
        if (at >= 0)
            emit dataChanged(index(at), index(at), {IsActiveRole});
        emit activeCountChanged();
    });
    beginInsertRows({}, row, row);
    m_slots.append(slot);
    endInsertRows();
    emit countChanged();
    emit activeCountChanged();
    return slot;
}

MedicineSlot* MedicineSlotList::addMedicineSlot(const MedicineType& type)
{
    return append(new MedicineSlot(nextId(), type.id, type.name, type.dosageDisplay, this));
}

// The texts are set before the slot joins the list, so the row appears to views already filled.
MedicineSlot* MedicineSlotList::addPrefilledMedicineSlot(const Medicine& medicine)
{
    auto* slot = new MedicineSlot(nextId(), medicine.typeId, medicine.typeName, medicine.dosageDisplay, this);
    slot->setMedicine(medicine.medicine);
    slot->setDosage(medicine.dosage);
    slot->setPosology(medicine.posology);
    return append(slot);
}

// Each slot that was active signals for itself: with three active out of five, activeCountChanged
// is emitted three times. The rows and their texts stay.
void MedicineSlotList::deactivateAll()
{
    for (MedicineSlot* slot : m_slots)
        slot->setIsActive(false);
}

QList<Medicine> MedicineSlotList::savedMedicines() const
{
    QList<Medicine> out;
    for (const MedicineSlot* slot : m_slots)
        if (slot->isSaved())
            out.append(slot->toMedicine());
    return out;
}

void MedicineSlotList::clear()
{
    if (m_slots.isEmpty())
        return;
    beginResetModel();
    // The list must be emptied between the begin and end of the reset, so that views reading it
    // afterwards find no rows. The old slots are released with deleteLater because views may still
    // refer to them until control returns to the event loop.
    const QList<MedicineSlot*> old = std::exchange(m_slots, {});
    endResetModel();
    for (MedicineSlot* slot : old)
        slot->deleteLater();
    emit countChanged();
    emit activeCountChanged();
}
