#pragma once
// The state behind a horizontal date timeline that outlives its view: the
// selected day and requests to move the strip to a day. The Clinic OPD list
// keeps one in the v1 app-wide state so the strip returns where it was left.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace v1 {

class DateTimelineController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the v1 app-wide state")
    Q_PROPERTY(QString selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
public:
    using QObject::QObject;

    // "yyyy-MM-dd"; empty until a day is chosen.
    QString selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QString& date)
    {
        if (m_selectedDate == date)
            return;
        m_selectedDate = date;
        emit selectedDateChanged();
    }
    // Selects the day and asks the strip showing it to scroll there.
    Q_INVOKABLE void animateToDate(const QString& date)
    {
        setSelectedDate(date);
        emit moveRequested(date);
    }

signals:
    void selectedDateChanged();
    void moveRequested(const QString& date);

private:
    QString m_selectedDate;
};

} // namespace v1
