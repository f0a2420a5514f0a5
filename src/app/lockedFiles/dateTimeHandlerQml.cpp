/*
 * Forwards QML calls to the static functions of DateTimeHandler, so that views and C++ share one
 * set of date rules. Calls that read a text run inside _guarded, which turns a DateTimeFormatError
 * into a JavaScript error on the engine stored at construction. Calls that take a ready QDateTime,
 * or no argument, go straight through. The object keeps no state besides that engine pointer.
 */
#include "lockedFiles/dateTimeHandlerQml.h"

#include <QJSEngine>
#include <QQmlEngine>

DateTimeHandlerQml::DateTimeHandlerQml(QJSEngine* engine, QObject* parent) : QObject(parent), _engine(engine) {}

// The QML engine calls this when it first needs the singleton and takes ownership of the result,
// so the object is made without a parent. The QJSEngine is passed on because _guarded raises its
// errors there.
DateTimeHandlerQml* DateTimeHandlerQml::create(QQmlEngine*, QJSEngine* jsEngine)
{
    return new DateTimeHandlerQml(jsEngine);
}

// Runs `read` and hands back its result. The return type follows the callable, so one helper
// serves both the QString and the QDateTime readers. Exceptions other than DateTimeFormatError are
// not caught here.
template <class F>
auto DateTimeHandlerQml::_guarded(F&& read) const -> decltype(read())
{
    try {
        return read();
    } catch (const DateTimeFormatError& e) {
        // throwError marks the engine but does not leave this C++ function, so a value must still
        // be returned: an empty QString or a null QDateTime. The script sees the error once the
        // call is back in the engine.
        _engine->throwError(QString::fromStdString(e.what()));
        return {};
    }
}

QString DateTimeHandlerQml::todayDate() const
{
    return DateTimeHandler::todayDate();
}

QString DateTimeHandlerQml::formatDate(const QDateTime& value) const
{
    return DateTimeHandler::formatDate(value);
}

QString DateTimeHandlerQml::formatDateForDisplay(const QDateTime& value) const
{
    return DateTimeHandler::formatDateForDisplay(value);
}

QString DateTimeHandlerQml::formatDateForUser(const QString& dayText) const
{
    return _guarded([&] { return DateTimeHandler::formatDateForUser(dayText); });
}

QString DateTimeHandlerQml::extractYear(const QString& dayText) const
{
    return _guarded([&] { return DateTimeHandler::extractYear(dayText); });
}

QString DateTimeHandlerQml::extractMonth(const QString& dayText) const
{
    return _guarded([&] { return DateTimeHandler::extractMonth(dayText); });
}

QString DateTimeHandlerQml::extractDay(const QString& dayText) const
{
    return _guarded([&] { return DateTimeHandler::extractDay(dayText); });
}

QString DateTimeHandlerQml::getWeekday(const QString& dayText) const
{
    return _guarded([&] { return DateTimeHandler::getWeekday(dayText); });
}

QDateTime DateTimeHandlerQml::parseDateForFilter(const QString& dayText) const
{
    return _guarded([&] { return DateTimeHandler::parseDateForFilter(dayText); });
}

QDateTime DateTimeHandlerQml::parseDateTime(const QString& text) const
{
    return _guarded([&] { return DateTimeHandler::parseDateTime(text); });
}

QString DateTimeHandlerQml::formatTimeString(const QDateTime& value) const
{
    return DateTimeHandler::formatTimeString(value);
}

QDateTime DateTimeHandlerQml::parseTimeString(const QString& text) const
{
    return _guarded([&] { return DateTimeHandler::parseTimeString(text); });
}

QString DateTimeHandlerQml::currentDateTime() const
{
    return DateTimeHandler::currentDateTime();
}

QString DateTimeHandlerQml::currentTimeNumber() const
{
    return DateTimeHandler::currentTimeNumber();
}

int DateTimeHandlerQml::calculateDaysBetween(const QDateTime& from, const QDateTime& to) const
{
    return DateTimeHandler::calculateDaysBetween(from, to);
}

QStringList DateTimeHandlerQml::extractDatesFromRange(const QDateTime& start, const QDateTime& end) const
{
    // The two dates are packed into the single range argument that DateTimeHandler expects, start
    // first.
    return DateTimeHandler::extractDatesFromRange({start, end});
}

QString DateTimeHandlerQml::getMongoTime(const QString& id) const
{
    return _guarded([&] { return DateTimeHandler::getMongoTime(id); });
}

QDateTime DateTimeHandlerQml::getDaysAgo() const
{
    return DateTimeHandler::getDaysAgo();
}

QString DateTimeHandlerQml::getLoginSessionCreatedAt() const
{
    return DateTimeHandler::getLoginSessionCreatedAt();
}
