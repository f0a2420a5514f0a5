import QtQuick
import QtQuick.Controls
import Quelvo

// A page holding the change-password sheet, as the side bars hold it.
Item {
    objectName: "passwordSheetPage"

    ChangePassword {
        objectName: "changePasswordSheet"
    }
}
