#include "json/RecordListModel.h"

#include "framework/OffThread.h"

namespace {
constexpr int kFirstRole = Qt::UserRole + 1;
// Lists of at least this many rows are freed on a worker.
constexpr int kRowsFreedAside = 5000;
}

RecordListModel::RecordListModel(QObject* parent) : QAbstractListModel(parent) {}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_store)
        return 0;
    return m_store->size();
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (!m_store || !index.isValid() || index.row() >= m_store->size())
        return {};
    // Roles are numbered in the order of the record's readable fields.
    const int field = role - kFirstRole;
    if (field < 0 || field >= m_store->fieldCount())
        return {};
    return m_store->get(index.row(), field);
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    return m_roles;
}

QVariantMap RecordListModel::get(int row) const
{
    if (!m_store || row < 0 || row >= m_store->size())
        return {};
    QVariantMap m;
    for (int f = 0; f < m_store->fieldCount(); ++f)
        m.insert(m_store->fieldName(f), m_store->get(row, f));
    return m;
}

QVariant RecordListModel::value(int row, const QString& name) const
{
    if (!m_store || row < 0 || row >= m_store->size())
        return {};
    const int field = m_store->fieldIndex(name);
    if (field < 0)
        return {};
    return m_store->get(row, field);
}

void RecordListModel::clear()
{
    std::unique_ptr<StoreBase> old;
    beginResetModel();
    if (m_store) {
        old = std::move(m_store);
        m_store = old->emptied();
    }
    endResetModel();
    emit countChanged();
    drop(std::move(old));
}

void RecordListModel::drop(std::unique_ptr<StoreBase> store)
{
    // The rows are plain values (implicitly shared text and maps), safe to
    // free on any thread once no list holds them.
    if (store && store->size() >= kRowsFreedAside)
        releaseOffThread(std::move(store));
}

void RecordListModel::reserve(int pages)
{
    if (m_store)
        m_store->reserve(pages);
}

QHash<int, QByteArray> RecordListModel::makeRoles(const QStringList& names)
{
    QHash<int, QByteArray> roles;
    int role = kFirstRole;
    for (const QString& n : names)
        roles.insert(role++, n.toLatin1());
    return roles;
}
