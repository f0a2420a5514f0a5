#pragma once
// The v2 home: the day's totals as cards, the visits of the recent days as a
// chart, and the clinic's shared board, edited in place. Each opening loads
// the totals ("customize/dashboardData"), moves the top tab bar back to
// "Home" and has the v2 state reload the business record, which brings the
// board, its switch and the WhatsApp balance. A failed first load shows the
// failure with a retry instead of the placeholder.
#include "dataModels/homepage.h"
#include "framework/Controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class V2HomeController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by V2HomeBinding")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The last load failed and no totals are held.
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasData READ hasData NOTIFY dataChanged)
    Q_PROPERTY(QString allPatients READ allPatients NOTIFY dataChanged)
    Q_PROPERTY(QString allPayments READ allPayments NOTIFY dataChanged)
    Q_PROPERTY(QString allWaiting READ allWaiting NOTIFY dataChanged)
    // The bars: [{day: "dd", month: "MMM", count}] (see chartEntries).
    Q_PROPERTY(QVariantList chartEntries READ chartEntriesVariant NOTIFY dataChanged)
    Q_PROPERTY(bool isEditingBoard READ isEditingBoard NOTIFY isEditingBoardChanged)
    Q_PROPERTY(bool isSavingBoard READ isSavingBoard NOTIFY isSavingBoardChanged)
public:
    struct ChartEntry {
        QString day;   // "dd"
        QString month; // "MMM"
        qint64 count = 0;
    };

    explicit V2HomeController(QObject* parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool loadFailed() const { return m_loadFailed; }
    bool hasData() const { return m_homeData.has_value(); }
    const std::optional<HomePage>& homeData() const { return m_homeData; }
    QString allPatients() const;
    QString allPayments() const;
    QString allWaiting() const;
    bool isEditingBoard() const { return m_isEditingBoard; }
    bool isSavingBoard() const { return m_isSavingBoard; }

    // The bars of a visit graph: the entries at positions 1 to 7 that exist
    // (position 0 is never drawn); none when their counts add up to less
    // than 1.
    static QList<ChartEntry> chartEntries(const QList<VisitGraph>& visitGraph);

    // Loads the totals (POST, empty body). Afterwards, on every path: the top
    // tab bar on its first tab, the loading and busy flags lowered, and the
    // business record reloaded for the home (not awaited).
    Q_INVOKABLE void fetchDataTab1();
    QCoro::Task<> loadTotals();
    // The board's button: starts editing, or (while editing) saves the board
    // and stops editing once the service has taken it. No toast on success;
    // a failure keeps the edit mode.
    Q_INVOKABLE void boardButtonClicked();
    QCoro::Task<> saveBoard();
    Q_INVOKABLE void openSupportChat();

signals:
    void isLoadingChanged();
    void dataChanged();
    void isEditingBoardChanged();
    void isSavingBoardChanged();

protected:
    void onInit() override;

private:
    QVariantList chartEntriesVariant() const;
    void setIsLoading(bool value, bool failed);
    void setIsEditingBoard(bool value);
    void setIsSavingBoard(bool value);

    bool m_isLoading = false;
    bool m_loadFailed = false;
    std::optional<HomePage> m_homeData;
    bool m_isEditingBoard = false;
    bool m_isSavingBoard = false;
    quint64 m_serial = 0; // newest totals request sent
};
