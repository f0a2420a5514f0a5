#pragma once
// The tentative follow-ups of both workspaces: for a date range (and
// optionally one prescriber) the service lists the patients expected back.
// The screens differ in their record, their app-wide state and the key that
// carries the prescriber; the title, the filters, the body and the count of
// the rows loaded are shared here.
#include "lockedFiles/tabbedListController.h"

#include <QUrl>
#include <QVariantMap>

#include <optional>

class DateTime;

class FollowUpListController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("follow-up screens derive their own controllers")
    // The number of follow-ups loaded, as text, set after each load.
    Q_PROPERTY(QString totalCount READ totalCount NOTIFY totalCountChanged)

public:
    // The filters as the app-wide state of the workspace holds them.
    struct Filters {
        QString fromDate; // "yyyy-MM-dd"
        QString toDate;
        QString prescriber; // a staff id, empty for all
    };

    FollowUpListController(listQuery::Edition edition, ListParser parser, QString path, QObject* parent = nullptr);
    ~FollowUpListController() override;

    // What a follow-up row shows, as the workspace's record holds it.
    struct Row {
        QString name;
        QString favour;
        QString place;
        QString regNo;
        QString profileImage;
        QString contactCode; // the phone's country code
        QString contact;
        QString whatsAppCode;
        QString whatsApp;
        QString dates;
    };

    QString totalCount() const { return m_totalCount; }

    // What the row of follow-up `row` shows: "name", "favour", "place",
    // "regNo", "profileImage", "contact" (the number), "whatsApp" (country
    // code and number, empty without a number), "dates"
    // ("dd-MMM-y + n days = dd-MMM-y"); empty for a row out of range.
    Q_INVOKABLE QVariantMap followUpRow(int row) const;
    // A phone call to the patient; a WhatsApp chat with the patient's number.
    Q_INVOKABLE void callPatient(int row) const;
    Q_INVOKABLE void openWhatsApp(int row) const;
    // The addresses the two actions open (empty when there is none).
    QString phoneNumberOf(int row) const;
    QUrl whatsAppUrlOf(int row) const;

    // The title from the prescriber filter, then the list from page 1.
    Q_INVOKABLE void filterHelper();
    // The filter drawer: a chosen range ("yyyy-MM-dd" days; a cleared range
    // changes nothing) and a chosen prescriber (empty: all).
    Q_INVOKABLE void dateRangeChosen(const QString& fromDay, const QString& toDay);
    Q_INVOKABLE void prescriberChosen(const QString& staffId);

    // The list body: "fromDate", "toDate" and, when one is chosen, the
    // prescriber under `prescriberKey`.
    static json::Json followUpBody(const Filters& filters, const char* prescriberKey);
    // "Tentative Follow Ups @ " and the staff name, or "@ All" without one.
    static QString followUpTitle(const QString& staffName);
    // "+" and the digits of the country code and the number (codes are
    // stored with or without their "+"); empty without a number.
    static QString phoneNumber(const QString& countryCode, const QString& number);
    // The WhatsApp chat of a number text (country code and number): the
    // chat host with the text's digits as its path; empty without digits.
    static QUrl chatUrl(const QString& whatsAppText);
    // "dd-MMM-y + n days = dd-MMM-y" (a missing day is left blank).
    static QString datesText(const DateTime& visitDay, qint64 days, const DateTime& tentativeDay);

signals:
    void totalCountChanged();
    void openEndDrawerRequested();

protected:
    void onInit() override;
    void onReady() override;
    void startTabs() override {}
    json::Json tabBody(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;

    // ---- what the workspace provides ----
    virtual Filters filters() const = 0;
    virtual void storeRange(const QString& fromDay, const QString& toDay) = 0;
    virtual void storePrescriber(const QString& staffId) = 0;
    virtual const char* prescriberKey() const = 0;
    // The row of follow-up `row`, none out of range.
    virtual std::optional<Row> rowAt(int row) const = 0;

    // The staff member's name in the workspace's state, empty when the id
    // names nobody.
    QString staffName(const QString& staffId) const;

private:
    void setTotalCount(const QString& count);
    QString m_totalCount = QStringLiteral("0");
};
