#pragma once
// "/v2-dashboard/master-clinic-schedule": the clinic calendar (tab 1, one
// WORKING or OFF entry per day from today on; a whole year is added at once
// from a weekly pattern) and the weekly schedule of the clinic or of one
// prescriber (tab 2, seven day cards opening the schedule manager).
#include "dataModels/schedule.h"
#include "modules/_master/v2MasterListController.h"

#include <QCoro/QCoroTask>
#include <optional>

class ClinicScheduleController : public V2MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ClinicScheduleBinding")
    // The year a new calendar would cover ("" until worked out, and after a failure).
    Q_PROPERTY(QString nextCalendarYear READ nextCalendarYear NOTIFY nextCalendarYearChanged)
    // The `_id` of the clinic's business record or of the prescriber whose week is shown.
    Q_PROPERTY(QString selectedOwner READ selectedOwner NOTIFY selectedOwnerChanged)
    // The chips above the week: the clinic, then each prescriber
    // ([{identifier, label, icon}]).
    Q_PROPERTY(QVariantList ownerChips READ ownerChips NOTIFY ownerChipsChanged)
    // The seven day cards: [{day: "Monday", count: windows of that day}].
    Q_PROPERTY(QVariantList weekDays READ weekDays NOTIFY scheduleChanged)
    Q_PROPERTY(bool hasSchedule READ hasSchedule NOTIFY scheduleChanged)
public:
    explicit ClinicScheduleController(QObject* parent = nullptr);

    // The registered controller, or null.
    static ClinicScheduleController* to();
    static inline const QString initiator = QStringLiteral("/master-clinic-schedule");

    QString nextCalendarYear() const { return m_nextCalendarYear; }
    QString selectedOwner() const { return m_selectedOwner; }
    QVariantList ownerChips() const;
    QVariantList weekDays() const;
    bool hasSchedule() const { return m_schedule.has_value(); }
    const std::optional<Schedule>& loadedSchedule() const { return m_schedule; }
    // True when the selected owner is the clinic itself.
    bool ownerIsClinic() const;

    // Loads the selected owner's schedule; an answer overtaken by a newer
    // load (another chip) is dropped.
    QCoro::Task<> fetchScheduleData();
    // Works out the year of a new calendar. False when it could not be
    // worked out (the failure has been shown).
    QCoro::Task<bool> fetchYearData();

    // A chip tapped: its owner's week is loaded.
    Q_INVOKABLE void selectOwner(const QString& ownerId);
    // A day card tapped: the schedule manager for that day.
    Q_INVOKABLE void openScheduleDay(const QString& day);

signals:
    void nextCalendarYearChanged();
    void selectedOwnerChanged();
    void ownerChipsChanged();
    void scheduleChanged();

protected:
    void onInit() override;
    void startTabs() override;
    json::Json tabFilter(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;
    void openTabForm(int tab, const QString& formMode, const QString& editReference) override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    QCoro::Task<> saveTabForm(int formNumber) override;

private:
    QCoro::Task<> openNewCalendarForm();
    void setSchedule(std::optional<Schedule> schedule);
    QString businessId() const;

    QString m_nextCalendarYear;
    QString m_selectedOwner;
    std::optional<Schedule> m_schedule;
    bool m_openingNew = false;
};
