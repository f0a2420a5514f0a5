#include "json/FirstRowsModel.h"

#include <algorithm>

FirstRowsModel::FirstRowsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int FirstRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

QVariant FirstRowsModel::data(const QModelIndex& index, int role) const
{
    if (!m_source || index.row() < 0 || index.row() >= m_shown)
        return {};
    return m_source->data(m_source->index(index.row(), 0), role);
}

QHash<int, QByteArray> FirstRowsModel::roleNames() const
{
    return m_source ? m_source->roleNames() : QAbstractListModel::roleNames();
}

bool FirstRowsModel::complete() const
{
    return !m_source || m_shown >= m_source->rowCount();
}

int FirstRowsModel::target() const
{
    return m_source ? std::min(m_source->rowCount(), m_limit) : 0;
}

void FirstRowsModel::setSource(QAbstractItemModel* source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &QAbstractItemModel::modelReset, this, &FirstRowsModel::restart);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &FirstRowsModel::restart);
        connect(source, &QAbstractItemModel::rowsMoved, this, &FirstRowsModel::restart);
        connect(source, &QAbstractItemModel::layoutChanged, this, &FirstRowsModel::restart);
        connect(source, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int) { onInserted(parent, first); });
        connect(source, &QAbstractItemModel::dataChanged, this, &FirstRowsModel::onDataChanged);
        // Gone with its owner (a screen's controller may go before its view):
        // nothing is read from it again.
        connect(source, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_source = nullptr;
            m_shown = 0;
            endResetModel();
            emit countChanged();
            emit completeChanged();
        });
    }
    restart();
    emit sourceChanged();
}

void FirstRowsModel::setLimit(int limit)
{
    limit = std::max(0, limit);
    if (m_limit == limit)
        return;
    m_limit = limit;
    follow();
    emit limitChanged();
}

// The roles, or rows before the end of those shown, changed: shown anew.
void FirstRowsModel::restart()
{
    beginResetModel();
    m_shown = target();
    endResetModel();
    emit countChanged();
    emit completeChanged();
}

// Rows come or go at the end of those shown, to match the limit and the source.
void FirstRowsModel::follow()
{
    const int to = target();
    if (to > m_shown) {
        beginInsertRows({}, m_shown, to - 1);
        m_shown = to;
        endInsertRows();
        emit countChanged();
    } else if (to < m_shown) {
        beginRemoveRows({}, to, m_shown - 1);
        m_shown = to;
        endRemoveRows();
        emit countChanged();
    }
    emit completeChanged();
}

void FirstRowsModel::onInserted(const QModelIndex& parent, int first)
{
    if (parent.isValid())
        return;
    // The source's first rows (an empty list filled) keep the roles' order;
    // rows put before the end of those shown move them: shown anew.
    if (first < m_shown || m_shown == 0)
        restart();
    else
        follow();
    emit completeChanged();
}

void FirstRowsModel::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (topLeft.parent().isValid() || topLeft.row() >= m_shown)
        return;
    emit dataChanged(index(topLeft.row()), index(std::min(bottomRight.row(), m_shown - 1)), roles);
}
