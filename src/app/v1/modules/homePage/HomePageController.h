#pragma once
// The v1 home page (lockedFiles/homeBoardController.h): the clinic's figures
// of the day, visits over seven days and the shared board. It loads once,
// when it is made; a failed load shows the failure with a retry instead of
// the placeholder.
#include "lockedFiles/homeBoardController.h"
#include "v1/dataModels/dashboard_data.h"

namespace v1 {

class HomePageController : public HomeBoardController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by HomePageBinding")
public:
    explicit HomePageController(QObject* parent = nullptr);

    // The bars of a visit graph: the entries at positions 1 to 7 that exist
    // (the entry at position 0 is not shown), fewer when the service sent
    // fewer.
    static QList<ChartEntry> chartEntries(const QList<VisitGraph>& visitGraph);

    // Loads the figures ("custom/dashboardData", empty body) unless a load
    // is running; at the end, on every path, the top tab bar goes back to
    // its first tab, the flags are lowered and the business record is
    // reloaded for the home page.
    Q_INVOKABLE void fetchDataTab1();
    QCoro::Task<> loadFigures();
    Q_INVOKABLE void openSupportChat();

protected:
    void onInit() override;
    BoardTarget boardTarget() const override;
};

} // namespace v1
