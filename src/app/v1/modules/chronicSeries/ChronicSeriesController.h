#pragma once
// The number series of chronic patients: listed with the series the service
// uses now and the one it uses next; new series are added, and a series is
// changed only while it is "NEXT".
#include "lockedFiles/masterListController.h"

namespace v1 {

class ChronicSeriesController : public MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ChronicSeriesBinding")
    // The "Series Start From" entry of the open form, as a number (0 empty).
    Q_PROPERTY(qint64 startValue READ startValue NOTIFY startValueChanged)
public:
    explicit ChronicSeriesController(QObject* parent = nullptr);

    qint64 startValue() const { return m_startValue; }
    void setStartValue(qint64 value);

    // The end check of a new series: "Series End Till" above the start.
    static QString endCheck(const QVariant& till, qint64 start);

signals:
    void startValueChanged();

protected:
    json::Json tabFilter(int tab) const override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    void adjustFormArguments(int tab, FormPageArguments& arguments) const override;

private:
    qint64 m_startValue = 0;
};

} // namespace v1
