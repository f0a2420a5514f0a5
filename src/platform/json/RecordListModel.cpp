#include "json/RecordListModel.h"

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
    const auto it = m_roles.constFind(role);
    if (it == m_roles.cend())
        return {};
    return m_store->get(index.row(), QString::fromLatin1(it.value()));
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    return m_roles;
}

QVariantMap RecordListModel::get(int row) const
{
    if (!m_store || row < 0 || row >= m_store->size())
        return {};
    return m_store->map(row);
}

QVariant RecordListModel::value(int row, const QString& name) const
{
    if (!m_store || row < 0 || row >= m_store->size())
        return {};
    return m_store->get(row, name);
}

void RecordListModel::clear()
{
    beginResetModel();
    m_store.reset();
    endResetModel();
    emit countChanged();
}

QHash<int, QByteArray> RecordListModel::makeRoles(const QStringList& names)
{
    QHash<int, QByteArray> roles;
    int role = Qt::UserRole + 1;
    for (const QString& n : names)
        roles.insert(role++, n.toLatin1());
    return roles;
}
