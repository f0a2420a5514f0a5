import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.V1
import Quelvo.Platform

// The rows are made by list views of another file, so this file is not
// bound (Qt 6.4) and qmllint is told so here.
// qmllint disable unqualified

// Medicine values (filtered by value type in the start drawer) and patient
// categories.
MasterListFrame {
    id: view
    objectName: "medicinePatientView"
    // The frame holds the controller the route hands over; this is it, typed.
    readonly property MedicinePatientController screen: view.controller as MedicinePatientController

    readonly property GlobalController gc: AppStates.v1
    readonly property var valueTypes: ["CABIN MEDICINE", "CABIN POSOLOGY", "SACHIT POSOLOGY", "VIAL REPETITION"]
    filterTabs: [true, false]
    filterAction: function(tab) { filterDrawer.open() }
    rowDelegates: [valueRow, categoryRow]

    LazyPopup {
        id: filterDrawer
        FiltersDrawer {
            objectName: "medicineFilterDrawer"
            page: view
            maxWidth: 320
            widthShare: 0.85
            edge: Qt.LeftEdge
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                Label { text: "Filters"; font.bold: true; font.pixelSize: 18 }
                MenuSeparator { Layout.fillWidth: true }
                Label { text: "Value Type"; font.pixelSize: 13 }
                ComboBox {
                    objectName: "filter1MedicineType"
                    Layout.fillWidth: true
                    model: view.valueTypes
                    currentIndex: view.valueTypes.indexOf(view.screen.valueTypeFilter)
                    onActivated: function(index) {
                        view.screen.chooseValueType(index >= 0 ? view.valueTypes[index] : "")
                        filterDrawer.close()
                    }
                }
                Item { Layout.fillHeight: true }
            }
        }
    }

    Component {
        id: valueRow
        MasterRowCard {
            id: row
            required property int index
            required property string id
            required property string valueName
            required property string valueType
            required property string cabinDataAbbreviation
            objectName: "valueRow_" + row.index
            title: row.valueName
            subtitle: row.cabinDataAbbreviation
            leading: Component { MyTextAvatar { text: row.valueName } }
            below: Component {
                Button {
                    focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                    flat: true
                    padding: 2
                    font.pixelSize: 11
                    text: row.valueType
                }
            }
            trailing: Component {
                ListTrailingIcon {
                    objectName: "valueEdit_" + row.index
                    editAction: function() { view.screen.prepareInputForm("EDIT", 0, row.id) }
                }
            }
        }
    }

    Component {
        id: categoryRow
        MasterRowCard {
            id: row
            required property int index
            required property string id
            required property string categoryName
            required property var fullDayLimit
            required property string fullDayStart
            required property string fullDayEnd
            required property var halfDayLimit
            required property string halfDayStart
            required property string halfDayEnd
            objectName: "categoryRow_" + row.index
            title: row.categoryName
            subtitle: "Full : " + row.fullDayLimit + " Patients | " + row.fullDayStart + " to " + row.fullDayEnd
                + "\nHalf : " + row.halfDayLimit + " Patients | " + row.halfDayStart + " to " + row.halfDayEnd
            leading: Component { MyTextAvatar { text: row.categoryName } }
            trailing: Component {
                ListTrailingIcon {
                    objectName: "categoryEdit_" + row.index
                    editAction: function() { view.screen.prepareInputForm("EDIT", 1, row.id) }
                }
            }
        }
    }
}
