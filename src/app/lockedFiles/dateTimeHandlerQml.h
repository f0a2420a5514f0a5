/*
 * Declares the QML singleton that puts the date functions within reach of views. Its invokable
 * methods are const and take and return Qt value types, which QML converts to and from JavaScript
 * strings, dates, numbers and arrays. The engine handed to the constructor is kept for reporting
 * unreadable texts.
 */
#pragma once
// DateTimeHandler for the views: QML calls DateTimeHandler.formatDateForUser(...)
// and the like by the same names. A text that cannot be read becomes a
// JavaScript error in the calling expression, with the reader's message.
#include "lockedFiles/dateTimeHandler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

class DateTimeHandlerQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DateTimeHandler)
    QML_SINGLETON
public:
    // `engine` has no default, so the class cannot be default-constructed and QML has to obtain
    // the singleton through create().
    explicit DateTimeHandlerQml(QJSEngine* engine, QObject* parent = nullptr);
    static DateTimeHandlerQml* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Q_INVOKABLE QString todayDate() const;
    Q_INVOKABLE QString formatDate(const QDateTime& value) const;
    Q_INVOKABLE QString formatDateForDisplay(const QDateTime& value) const;
    Q_INVOKABLE QString formatDateForUser(const QString& dayText) const;
    Q_INVOKABLE QString extractYear(const QString& dayText) const;
    Q_INVOKABLE QString extractMonth(const QString& dayText) const;
    Q_INVOKABLE QString extractDay(const QString& dayText) const;
    Q_INVOKABLE QString getWeekday(const QString& dayText) const;
    Q_INVOKABLE QDateTime parseDateForFilter(const QString& dayText) const;
    Q_INVOKABLE QDateTime parseDateTime(const QString& text) const;
    Q_INVOKABLE QString formatTimeString(const QDateTime& value) const;
    Q_INVOKABLE QDateTime parseTimeString(const QString& text) const;
    Q_INVOKABLE QString currentDateTime() const;
    Q_INVOKABLE QString currentTimeNumber() const;
    Q_INVOKABLE int calculateDaysBetween(const QDateTime& from, const QDateTime& to) const;
    Q_INVOKABLE QStringList extractDatesFromRange(const QDateTime& start, const QDateTime& end) const;
    Q_INVOKABLE QString getMongoTime(const QString& id) const;
    Q_INVOKABLE QDateTime getDaysAgo() const;
    Q_INVOKABLE QString getLoginSessionCreatedAt() const;

private:
    // Defined in the .cpp file, which is enough because its callers are there too; a call from
    // another source file would not link.
    template <class F>
    auto _guarded(F&& read) const -> decltype(read());

    // Not owned. It must outlive this object, which holds when create() is called by the engine
    // that then owns the singleton.
    QJSEngine* _engine;
};
