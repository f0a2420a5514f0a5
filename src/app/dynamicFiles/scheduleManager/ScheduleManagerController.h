#pragma once
// The schedule manager: the time windows of one weekday of the clinic's or a
// prescriber's weekly schedule, opened from a day card of the clinic schedule
// screen. One row per window (start, end, enabled); rows are added at the end
// and removed from the end; a save checks the windows and writes the whole
// day back, then returns to the clinic schedule's week and reloads it.
//
// Route arguments: "callBack", optional "parentCallback", "initiator",
// "scheduleDay" ("Monday" ... "Sunday"), "scheduleId" and "scheduleList"
// (the day's windows: [{startTime "HH:mm", endTime "HH:mm", isEnabled}]).
#include "framework/Controller.h"
#include "json/Json.h"
#include "lockedFiles/formModel.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ScheduleManagerController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ScheduleManagerBinding")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY pageChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageChanged)
    Q_PROPERTY(QString scheduleDay READ scheduleDay NOTIFY pageChanged)
    Q_PROPERTY(FormModel* form READ form CONSTANT)
    // Rows on screen: indexes 0 to rowCount - 1.
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowsChanged)
public:
    explicit ScheduleManagerController(QObject* parent = nullptr);

    // One window as entered.
    struct Window {
        QString startTime;
        QString endTime;
        bool isEnabled = true;
    };
    // The checks of a save, in order, stopping at the first failure: each row
    // its order ("<start> can not be greater than <end>.") and, unless
    // `minutesPerSlot` is 0, its length in whole slots; then the overlap of
    // any two rows. `warning` is empty when all pass, and `windows` then holds
    // the rows as the service keeps them, sorted by start time.
    struct Checked {
        QString warning;
        json::Json windows;
    };
    static Checked checkWindows(const QList<Window>& rows, qint64 minutesPerSlot);
    // The field name of a row: prefix, index, "_", day ("startTime_0_Monday").
    static QString fieldName(const QString& prefix, int index, const QString& day);
    // The minutes per slot the windows of `owner` are divided by: a
    // prescriber's own value; the signed-in staff member's for the clinic's
    // schedule and for an owner not among the staff.
    static qint64 minutesPerSlotOf(const QString& owner);

    bool isLoading() const { return m_isLoading; }
    QString pageTitle() const { return m_pageTitle; }
    QString scheduleDay() const { return m_day; }
    QString scheduleId() const { return m_scheduleId; }
    FormModel* form() const { return m_form; }
    int rowCount() const { return m_rows; }

    // "Add New": a row with both times empty and the switch on.
    Q_INVOKABLE void addRow();
    // The remove button: drops the last row.
    Q_INVOKABLE void removeLastRow();
    // "Save": checks and saves the day (nothing while a save runs).
    Q_INVOKABLE void saveFormData();
    QCoro::Task<> save();
    // The back arrow: returns without saving.
    Q_INVOKABLE void goBack();

signals:
    void pageChanged();
    void rowsChanged();

protected:
    void onReady() override;

private:
    void appendRow(const QVariant& start, const QVariant& end, bool enabled);

    FormModel* m_form = nullptr;
    bool m_isLoading = true;
    bool m_saving = false;
    QString m_pageTitle;
    QString m_returnRoute;
    QVariantMap m_returnArguments;
    QString m_initiator;
    QString m_day;
    QString m_scheduleId;
    QString m_owner;
    int m_rows = 0;
};
