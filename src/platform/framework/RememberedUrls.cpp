/*
 * Takes the engine's URL interceptors out and chains them behind one object, which answers
 * repeated qrc and file URLs from a hash per kind and sends other URLs through the chain each
 * time.
 */
#include "framework/RememberedUrls.h"

#include <QQmlEngine>

#include <algorithm>

void RememberedUrls::install(QQmlEngine& engine)
{
    const QList<QQmlAbstractUrlInterceptor*> inner = engine.urlInterceptors();
    const bool done = std::any_of(inner.cbegin(), inner.cend(),
        [](QQmlAbstractUrlInterceptor* i) { return dynamic_cast<RememberedUrls*>(i) != nullptr; });
    if (inner.isEmpty() || done)
        return;
    for (QQmlAbstractUrlInterceptor* i : inner)
        engine.removeUrlInterceptor(i);
    engine.addUrlInterceptor(new RememberedUrls(&engine, inner));
}

RememberedUrls::RememberedUrls(QQmlEngine* engine, QList<QQmlAbstractUrlInterceptor*> inner)
    : QObject(engine), m_inner(std::move(inner))
{
}

QUrl RememberedUrls::ask(const QUrl& url, DataType type) const
{
    QUrl result = url;
    // Each interceptor receives the result of the one before it, so the list order matters.
    for (QQmlAbstractUrlInterceptor* i : m_inner)
        result = i->intercept(result, type);
    return result;
}

QUrl RememberedUrls::intercept(const QUrl& url, DataType type)
{
    const QString scheme = url.scheme();
    // UrlString's enum value lies far outside the array, so it gets slot 3; the other kinds index
    // slots 0 to 2 directly.
    const std::size_t kind = type == UrlString ? 3 : static_cast<std::size_t>(type);
    if (kind >= m_known.size() || (scheme != QLatin1String("qrc") && scheme != QLatin1String("file")))
        return ask(url, type);
    QMutexLocker locker(&m_lock);
    QHash<QUrl, QUrl>& known = m_known[kind];
    if (const auto it = known.constFind(url); it != known.cend())
        return *it;
    // Asked under the lock: the inner interceptors never call back here.
    const QUrl result = ask(url, type);
    // A full table is emptied outright: after 4096 URLs of a kind, the next new one is left alone
    // in it.
    if (known.size() >= limit)
        known.clear();
    known.insert(url, result);
    return result;
}
