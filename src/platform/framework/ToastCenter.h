#pragma once
// The toasts on screen, as a list model for the overlay (ToastOverlay.qml),
// newest first. Callable from anywhere; needs no view:
//
//   host.toasts().show("Saved", "success");     // C++
//   ToastCenter.show("No Image Selected", "warning")   // QML
//
// Kinds are "success", "error", "warning" and "info"; any other text is
// "success". Each toast closes by itself after `duration` milliseconds or when
// close(id) is called. A filter set by the application can drop toasts (they
// are not queued for later).
#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;
class QTimer;

class ToastCenter : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, TextRole, KindRole };
    using Filter = std::function<bool(const QString& text, const QString& kind)>;

    explicit ToastCenter(QObject* parent);  // no default: see Theme

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_toasts.size()); }
    int duration() const { return m_duration; }
    void setDuration(int ms);
    // Returns false to drop a toast; none set lets every toast through.
    void setFilter(Filter filter) { m_filter = std::move(filter); }

    // Shows a toast; its id, or -1 when the filter dropped it.
    Q_INVOKABLE int show(const QString& text, const QString& kind = QStringLiteral("success"));
    Q_INVOKABLE void close(int id);
    Q_INVOKABLE void closeAll();
    // The texts shown now, newest first.
    Q_INVOKABLE QStringList texts() const;

    static QString kindOf(const QString& kind);
    static ToastCenter* create(QQmlEngine* engine, QJSEngine*);

signals:
    void countChanged();
    void durationChanged();
    void shown(int id, const QString& text, const QString& kind);

private:
    struct Toast {
        int id;
        QString text;
        QString kind;
        QTimer* timer;
    };
    QList<Toast> m_toasts;
    Filter m_filter;
    int m_duration = 5000;
    int m_nextId = 1;
};
