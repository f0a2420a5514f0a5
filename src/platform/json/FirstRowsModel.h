#pragma once
// The first `limit` rows of another list model. A view that makes every row
// it is given (a Repeater in a page's column) is handed a long list a part at
// a time: rows past the limit are not made until the limit grows. Rows the
// source appends come in while there is room under the limit; any other
// change of the source starts the rows shown again.
#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class FirstRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(FirstRows)
    Q_PROPERTY(QAbstractItemModel* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Every row of the source is shown.
    Q_PROPERTY(bool complete READ complete NOTIFY completeChanged)
public:
    explicit FirstRowsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QAbstractItemModel* source() const { return m_source; }
    void setSource(QAbstractItemModel* source);
    int limit() const { return m_limit; }
    void setLimit(int limit);
    int count() const { return m_shown; }
    bool complete() const;

signals:
    void sourceChanged();
    void limitChanged();
    void countChanged();
    // Also when the source grows past the rows shown.
    void completeChanged();

private:
    int target() const;
    void restart();
    void follow();
    void onInserted(const QModelIndex& parent, int first);
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    QPointer<QAbstractItemModel> m_source;
    int m_limit = 20;
    int m_shown = 0;
};
