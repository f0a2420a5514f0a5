pragma ComponentBehavior: Bound
import QtQuick
import Quelvo
import Quelvo.V1

// The cabin medicines that carry remarks; no search box.
MasterListFrame {
    id: view
    objectName: "materiaMedicaView"
    required property MateriaMedicaController controller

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
                    editAction: function() { view.controller.prepareInputForm("EDIT", 0, row.id) }
                }
            }
        }
    }
}
