#pragma once
// The core of either workspace's home: the day's totals as cards, the
// visits of the recent days as bars, and the clinic's shared board edited
// in place. Each edition says where its totals come from, how it reads
// them, and where the board is saved; the loading, failure and board flags
// are the same for both.
#include "framework/Controller.h"
#include "json/Json.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QTextDocument;

class HomeBoardController : public Controller {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The last load failed and no totals are held.
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasData READ hasData NOTIFY dataChanged)
    Q_PROPERTY(QString allPatients READ allPatients NOTIFY dataChanged)
    Q_PROPERTY(QString allPayments READ allPayments NOTIFY dataChanged)
    Q_PROPERTY(QString allWaiting READ allWaiting NOTIFY dataChanged)
    // The bars: [{day: "dd", month: "MMM", count}].
    Q_PROPERTY(QVariantList chartEntries READ chartEntriesVariant NOTIFY dataChanged)
    Q_PROPERTY(bool isEditingBoard READ isEditingBoard NOTIFY isEditingBoardChanged)
    Q_PROPERTY(bool isSavingBoard READ isSavingBoard NOTIFY isSavingBoardChanged)
public:
    struct ChartEntry {
        QString day;   // "dd"
        QString month; // "MMM"
        qint64 count = 0;
    };
    // What the cards and the bars show.
    struct Totals {
        qint64 allPatients = 0;
        double allPayments = 0;
        qint64 allWaiting = 0;
        QList<ChartEntry> bars;
    };

    bool isLoading() const { return m_isLoading; }
    bool loadFailed() const { return m_loadFailed; }
    bool hasData() const { return m_totals.has_value(); }
    QString allPatients() const;
    QString allPayments() const; // in the Indian grouping
    QString allWaiting() const;
    bool isEditingBoard() const { return m_isEditingBoard; }
    bool isSavingBoard() const { return m_isSavingBoard; }

    // The board's button: starts editing, or (while editing) saves the whole
    // board and stops editing once the service has taken it. No toast on
    // success; a failure keeps the edit mode and the text.
    Q_INVOKABLE void boardButtonClicked();
    QCoro::Task<> saveBoard();

signals:
    void isLoadingChanged();
    void dataChanged();
    void isEditingBoardChanged();
    void isSavingBoardChanged();

protected:
    explicit HomeBoardController(QObject* parent = nullptr);

    // Loads the totals (POST `path`, empty body) and reads them with `read`
    // (nothing when the answer does not hold them). A newer load supersedes
    // an older one. True when this load is still the newest and the
    // controller alive: the edition then does what follows a load.
    QCoro::Task<bool> loadTotals(QString path, std::function<std::optional<Totals>(const json::Json&)> read);

    // Where the board is saved: "updateOne" of the business record.
    struct BoardTarget {
        QString path;     // the edition's "updateOne"
        QString model;    // the business record's model
        QString recordId; // empty while the record is not loaded
        QTextDocument* document = nullptr;
    };
    virtual BoardTarget boardTarget() const = 0;

private:
    QVariantList chartEntriesVariant() const;
    void setIsLoading(bool value, bool failed);
    void setIsEditingBoard(bool value);
    void setIsSavingBoard(bool value);

    bool m_isLoading = false;
    bool m_loadFailed = false;
    std::optional<Totals> m_totals;
    bool m_isEditingBoard = false;
    bool m_isSavingBoard = false;
    quint64 m_serial = 0; // newest totals request sent
};
