#pragma once
// The business settings screen: four cards, each leading to one business
// form. A tap leaves this screen for the v2 home and opens the card's form
// on the generic form page 600 ms later (the frame controller builds it).
#include "framework/Controller.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

class BusinessSettingController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by BusinessSettingBinding")
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
public:
    explicit BusinessSettingController(QObject* parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);

    // A card's tap: "Charges", "Information", "Presets" or "WhatsApp".
    Q_INVOKABLE void navigateAndExecute(const QString& card);

signals:
    void selectedIndexChanged();

private:
    int m_selectedIndex = 0;
};
