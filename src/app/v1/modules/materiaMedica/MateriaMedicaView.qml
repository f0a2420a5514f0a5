import QtQuick
import Quelvo
import Quelvo.V1

// The rows are made by list views of another file, so this file is not
// bound (Qt 6.4) and qmllint is told so here.
// qmllint disable unqualified

// The cabin medicines that carry remarks; no search box.
MasterListFrame {
    id: view
    objectName: "materiaMedicaView"
    // The frame holds the controller the route hands over; this is it, typed.
    readonly property MateriaMedicaController screen: view.controller as MateriaMedicaController

    searchTabs: [false]
    rowDelegates: [medicineRow]

    Component {
        id: medicineRow
        MasterRowCard {
            id: row
            required property int index
            required property string id
            required property string valueName
            objectName: "materiaRow_" + row.index
            title: row.valueName
            leading: Component { MyTextAvatar { text: row.valueName } }
            trailing: Component {
                ListTrailingIcon {
                    objectName: "materiaEdit_" + row.index
                    editAction: function() { view.screen.prepareInputForm("EDIT", 0, row.id) }
                }
            }
        }
    }
}
