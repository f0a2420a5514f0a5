#pragma once
// A list model over records of any kind: its roles are the record's field
// names, so a QML delegate reads `model.regNo` or `model.id` by name. Rows are
// appended in place (a new page never rebuilds the rows already shown).
//
// Each append is kept as one block of rows: appending never moves or copies
// the rows already held, so a page costs the same at row 20 as at row 10,000.
// A list that is told of a page before it arrives (reserve) has the page's
// block ready, so the append itself allocates nothing.
// A field whose QML value is built (a nested record such as a visit's
// "patientId", a list of records) is built once per row and kept.
#include "json/Record.h"

#include <QAbstractListModel>
#include <QHash>
#include <QtQml/qqmlregistration.h>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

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
        auto store = std::make_unique<Store<T>>();
        store->add(std::move(records));
        std::unique_ptr<StoreBase> old = std::exchange(m_store, std::move(store));
        m_roles = Store<T>::table().roles;
        endResetModel();
        emit countChanged();
        drop(std::move(old));
    }

    // Takes the rows in after those held (a list of another kind replaces
    // them). Pass an rvalue, or a list no one else changes: the rows are
    // shared with the list given, not copied.
    template <rec::Record T>
    void append(QList<T> records)
    {
        if (!m_store || !dynamic_cast<Store<T>*>(m_store.get())) {
            setRecords<T>(std::move(records));
            return;
        }
        if (records.isEmpty())
            return;
        auto* s = static_cast<Store<T>*>(m_store.get());
        if (s->size() == 0) {
            // The first rows of an empty list come in as a reset: a view
            // then starts with no current row, as it always has.
            beginResetModel();
            s->add(std::move(records));
            endResetModel();
        } else {
            beginInsertRows({}, s->size(), s->size() + int(records.size()) - 1);
            s->add(std::move(records));
            endInsertRows();
        }
        emit countChanged();
    }

    // Record `row`, when the list holds records of kind T and the row exists;
    // null otherwise. Reads in place: a row read never joins the blocks.
    template <rec::Record T>
    const T* recordAt(int row) const
    {
        auto* s = m_store ? dynamic_cast<Store<T>*>(m_store.get()) : nullptr;
        if (!s || row < 0 || row >= s->size())
            return nullptr;
        const auto& b = s->blockOf(row);
        return &b.rows.at(row - b.start);
    }

    // The records held, when they are of kind T; empty otherwise. The blocks
    // of earlier appends are joined on this call (once): for whole-list reads,
    // not for reads row by row.
    template <rec::Record T>
    const QList<T>& records() const
    {
        static const QList<T> none;
        auto* s = m_store ? dynamic_cast<Store<T>*>(m_store.get()) : nullptr;
        return s ? s->joined() : none;
    }

    // Drops the rows; the list keeps its kind and roles, so the next page is
    // an ordinary insert (views keep their role bindings too).
    Q_INVOKABLE void clear();

    // Makes room for `pages` more appends (a page requested, not yet here).
    void reserve(int pages);

signals:
    void countChanged();

private:
    struct StoreBase {
        virtual ~StoreBase() = default;
        virtual int size() const = 0;
        // `field` indexes the record's readable fields (the role order).
        virtual QVariant get(int row, int field) const = 0;
        virtual int fieldIndex(const QString& name) const = 0;
        virtual int fieldCount() const = 0;
        virtual QString fieldName(int field) const = 0;
        // An empty store of the same kind.
        virtual std::unique_ptr<StoreBase> emptied() const = 0;
        virtual void reserve(int more) = 0;
    };

    template <class T>
    struct Store : StoreBase {
        struct Block {
            QList<T> rows;
            int start = 0;
            // Built values of composite fields, by row * fields + field.
            mutable QHash<qsizetype, QVariant> built;
        };

        // What every list of kind T shares: the readable fields (indices
        // into the field table), their names and the roles named after them.
        struct Table {
            std::vector<int> fields;
            QStringList names;
            QHash<int, QByteArray> roles;
        };
        static const Table& table()
        {
            static const Table t{T::schema().readableFields(), T::schema().fieldNames(),
                makeRoles(T::schema().fieldNames())};
            return t;
        }

        const std::vector<int>& fields = table().fields;
        const QStringList& names = table().names;
        // Growing moves only the blocks' handles, never their rows.
        mutable std::vector<Block> blocks;
        mutable size_t lastBlock = 0;
        int total = 0;

        void add(QList<T>&& rows)
        {
            if (rows.isEmpty())
                return;
            const int n = int(rows.size());
            blocks.push_back(Block{std::move(rows), total, {}});
            total += n;
        }

        // The block holding `row`: the last one used first (rows are mostly
        // read in runs), else a binary search over the block starts.
        const Block& blockOf(int row) const
        {
            const Block& last = blocks[lastBlock];
            if (row >= last.start && row < last.start + int(last.rows.size()))
                return last;
            auto it = std::upper_bound(blocks.begin(), blocks.end(), row,
                [](int r, const Block& b) { return r < b.start; });
            lastBlock = size_t(std::distance(blocks.begin(), it) - 1);
            return blocks[lastBlock];
        }

        int size() const override { return total; }
        int fieldCount() const override { return int(fields.size()); }
        QString fieldName(int field) const override { return names.at(field); }
        int fieldIndex(const QString& name) const override { return int(names.indexOf(name)); }
        std::unique_ptr<StoreBase> emptied() const override { return std::make_unique<Store>(); }
        void reserve(int more) override
        {
            const size_t want = blocks.size() + size_t(std::max(more, 0));
            if (want > blocks.capacity())
                blocks.reserve(std::max({want, 2 * blocks.capacity(), size_t(16)}));
        }

        QVariant get(int row, int field) const override
        {
            const Block& b = blockOf(row);
            const int offset = row - b.start;
            const auto& def = T::schema().fields()[size_t(fields[size_t(field)])];
            if (!def.composite)
                return def.get(b.rows.at(offset));
            const qsizetype key = qsizetype(offset) * qsizetype(fields.size()) + field;
            auto it = b.built.constFind(key);
            if (it == b.built.cend())
                it = b.built.insert(key, def.get(b.rows.at(offset)));
            return it.value();
        }

        const QList<T>& joined() const
        {
            if (blocks.empty()) {
                static const QList<T> none;
                return none;
            }
            if (blocks.size() > 1) {
                QList<T> all;
                all.reserve(total);
                for (Block& b : blocks) {
                    for (auto& r : b.rows)
                        all.append(std::move(r));
                }
                blocks.clear();
                blocks.push_back(Block{std::move(all), 0, {}});
                lastBlock = 0;
            }
            return blocks.front().rows;
        }
    };

    static QHash<int, QByteArray> makeRoles(const QStringList& names);
    // Frees rows no longer held; tens of thousands of them on a worker, as
    // freeing them takes longer than a frame.
    static void drop(std::unique_ptr<StoreBase> store);

    std::unique_ptr<StoreBase> m_store;
    QHash<int, QByteArray> m_roles;
};
