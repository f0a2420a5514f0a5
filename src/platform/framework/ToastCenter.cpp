/*
 * Holds short messages as rows, newest at row 0, and drops each when its single-shot timer fires
 * or a caller closes it. show() settles the kind, asks the filter, then inserts the row and starts
 * the timer. The timer ends in close(), so expiry and manual closing share one path.
 */
#include "framework/ToastCenter.h"
#include "qml/ShownText.h"
#include "framework/AppHost.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QTimer>

ToastCenter::ToastCenter(QObject* parent) : QAbstractListModel(parent) {}

ToastCenter* ToastCenter::create(QQmlEngine* engine, QJSEngine*)
{
    if (AppHost* host = AppHost::of(engine)) {
        // The host holds this object, so C++ ownership keeps the QML engine from deleting it.
        QJSEngine::setObjectOwnership(&host->toasts(), QJSEngine::CppOwnership);
        return &host->toasts();
    }
    return new ToastCenter(engine);
}

QString ToastCenter::kindOf(const QString& kind)
{
    static const QStringList others{QStringLiteral("error"), QStringLiteral("warning"), QStringLiteral("info")};
    return others.contains(kind) ? kind : QStringLiteral("success");
}

int ToastCenter::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_toasts.size());
}

QVariant ToastCenter::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_toasts.size())
        return {};
    const Toast& t = m_toasts[index.row()];
    switch (role) {
    case IdRole: return t.id;
    case TextRole:
    case Qt::DisplayRole: return t.text;
    case KindRole: return t.kind;
    default: return {};
    }
}

QHash<int, QByteArray> ToastCenter::roleNames() const
{
    return {{IdRole, "toastId"}, {TextRole, "text"}, {KindRole, "kind"}};
}

void ToastCenter::setDuration(int ms)
{
    if (ms == m_duration)
        return;
    m_duration = ms;
    emit durationChanged();
}

int ToastCenter::show(const QString& message, const QString& kind)
{
    const QString k = kindOf(kind);
    // The filter sees the uncut message and the settled kind; a dropped toast uses up no id and
    // emits nothing.
    if (m_filter && !m_filter(message, k))
        return -1;
    // A toast is one line: a failure message of any length shows its start.
    const QString text = ShownText::cut(message, ShownText::line);
    const int id = m_nextId++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    // Captures the id, not the row: a toast at row 0 moves to row 1 when the next one arrives.
    connect(timer, &QTimer::timeout, this, [this, id] { close(id); });
    beginInsertRows({}, 0, 0);
    m_toasts.prepend(Toast{id, text, k, timer});
    endInsertRows();
    // The duration is read here, so setDuration() leaves running toasts alone.
    timer->start(m_duration);
    emit countChanged();
    emit shown(id, text, k);
    return id;
}

void ToastCenter::close(int id)
{
    for (int row = 0; row < m_toasts.size(); ++row) {
        if (m_toasts[row].id != id)
            continue;
        beginRemoveRows({}, row, row);
        Toast t = m_toasts.takeAt(row);
        endRemoveRows();
        // Deferred because close() may be running inside this timer's own timeout signal. An id no
        // longer listed changes nothing.
        t.timer->deleteLater();
        emit countChanged();
        return;
    }
}

void ToastCenter::closeAll()
{
    if (m_toasts.isEmpty())
        return;
    beginResetModel();
    // Should a timer still fire before its deletion, close() finds no such id.
    for (const Toast& t : std::as_const(m_toasts))
        t.timer->deleteLater();
    m_toasts.clear();
    endResetModel();
    emit countChanged();
}

QStringList ToastCenter::texts() const
{
    QStringList out;
    for (const Toast& t : m_toasts)
        out.append(t.text);
    return out;
}
