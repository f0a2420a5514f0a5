#pragma once
// The v2 home (lockedFiles/homeBoardController.h). Each opening loads the
// totals ("customize/dashboardData"), moves the top tab bar back to "Home"
// and has the v2 state reload the business record, which brings the board,
// its switch and the WhatsApp balance. A failed first load shows the failure
// with a retry instead of the placeholder.
#include "dataModels/homepage.h"
#include "lockedFiles/homeBoardController.h"

class V2HomeController : public HomeBoardController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by V2HomeBinding")
public:
    explicit V2HomeController(QObject* parent = nullptr);

    // The bars of a visit graph: the entries at positions 1 to 7 that exist
    // (position 0 is never drawn); none when their counts add up to less
    // than 1.
    static QList<ChartEntry> chartEntries(const QList<VisitGraph>& visitGraph);

    // Loads the totals (POST, empty body). Afterwards, on every path: the top
    // tab bar on its first tab, the loading and busy flags lowered, and the
    // business record reloaded for the home (not awaited).
    Q_INVOKABLE void fetchDataTab1();
    QCoro::Task<> loadHome();
    Q_INVOKABLE void openSupportChat();

protected:
    void onInit() override;
    BoardTarget boardTarget() const override;
};
