#pragma once
// A list model over records of any kind: its roles are the record's field
// names, so a QML delegate reads `model.regNo` or `model.id` by name. Rows are
// appended in place (a new page never rebuilds the rows already shown).
#include "json/Record.h"

#include <QAbstractListModel>
#include <QHash>
#include <QtQml/qqmlregistration.h>
#include <memory>

class RecordListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("lists of records are made by controllers")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit RecordListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }
    // One row as a map of field names to values; an empty map out of range.
    Q_INVOKABLE QVariantMap get(int row) const;
    // One field of one row by its name.
    Q_INVOKABLE QVariant value(int row, const QString& name) const;

    template <rec::Record T>
    void setRecords(QList<T> records)
    {
        beginResetModel();
        m_store = std::make_unique<Store<T>>(std::move(records));
        m_roles = makeRoles(T::schema().fieldNames());
        endResetModel();
        emit countChanged();
    }

    template <rec::Record T>
    void append(const QList<T>& records)
    {
        if (!m_store || !dynamic_cast<Store<T>*>(m_store.get())) {
            setRecords<T>(records);
            return;
        }
        if (records.isEmpty())
            return;
        auto* s = static_cast<Store<T>*>(m_store.get());
        beginInsertRows({}, int(s->rows.size()), int(s->rows.size() + records.size() - 1));
        s->rows.append(records);
        endInsertRows();
        emit countChanged();
    }

    // The records held, when they are of kind T; empty otherwise.
    template <rec::Record T>
    const QList<T>& records() const
    {
        static const QList<T> none;
        auto* s = m_store ? dynamic_cast<Store<T>*>(m_store.get()) : nullptr;
        return s ? s->rows : none;
    }

    Q_INVOKABLE void clear();

signals:
    void countChanged();

private:
    struct StoreBase {
        virtual ~StoreBase() = default;
        virtual int size() const = 0;
        virtual QVariant get(int row, const QString& name) const = 0;
        virtual QVariantMap map(int row) const = 0;
    };
    template <class T>
    struct Store : StoreBase {
        explicit Store(QList<T> r) : rows(std::move(r)) {}
        QList<T> rows;
        int size() const override { return int(rows.size()); }
        QVariant get(int row, const QString& name) const override { return rec::get(rows.at(row), name); }
        QVariantMap map(int row) const override { return rec::toVariantMap(rows.at(row)); }
    };
    static QHash<int, QByteArray> makeRoles(const QStringList& names);

    std::unique_ptr<StoreBase> m_store;
    QHash<int, QByteArray> m_roles;
};
