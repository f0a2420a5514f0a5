#pragma once
// The v1 home page: the clinic's figures of the day, visits over seven days
// and the shared board. It loads once, when it is made; a failed load shows
// the failure with a retry instead of the placeholder.
#include "framework/Controller.h"
#include "v1/dataModels/dashboard_data.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace v1 {

class HomePageController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by HomePageBinding")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The last load failed and no figures are held.
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasData READ hasData NOTIFY dataChanged)
    Q_PROPERTY(QString allPatients READ allPatients NOTIFY dataChanged)
    Q_PROPERTY(QString allPayments READ allPayments NOTIFY dataChanged)
    Q_PROPERTY(QString allWaiting READ allWaiting NOTIFY dataChanged)
    // The bars: [{day: "dd", month: "MMM", count}], positions 1 to 7 of the
    // visit graph (fewer when the service sent fewer).
    Q_PROPERTY(QVariantList chartEntries READ chartEntriesVariant NOTIFY dataChanged)
    Q_PROPERTY(bool isEditingBoard READ isEditingBoard NOTIFY isEditingBoardChanged)
    Q_PROPERTY(bool isSavingBoard READ isSavingBoard NOTIFY isSavingBoardChanged)
public:
    struct ChartEntry {
        QString day;   // "dd"
        QString month; // "MMM"
        qint64 count = 0;
    };

    explicit HomePageController(QObject* parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool loadFailed() const { return m_loadFailed; }
    bool hasData() const { return m_data.has_value(); }
    const std::optional<DashboardData>& dashboardData() const { return m_data; }
    QString allPatients() const;
    QString allPayments() const;
    QString allWaiting() const;
    bool isEditingBoard() const { return m_isEditingBoard; }
    bool isSavingBoard() const { return m_isSavingBoard; }

    // The bars of a visit graph: the entries at positions 1 to 7 that exist
    // (the entry at position 0 is not shown).
    static QList<ChartEntry> chartEntries(const QList<VisitGraph>& visitGraph);

    // Loads the figures ("custom/dashboardData", empty body); at the end, on
    // every path, the top tab bar goes back to its first tab, the flags are
    // lowered and the business record is reloaded for the home page.
    Q_INVOKABLE void fetchDataTab1();
    QCoro::Task<> loadFigures();
    // The board's button: starts editing, or (while editing) saves the whole
    // board and stops editing once the service has taken it.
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
    std::optional<DashboardData> m_data;
    bool m_isEditingBoard = false;
    bool m_isSavingBoard = false;
};

} // namespace v1
