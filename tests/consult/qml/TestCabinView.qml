import QtQuick
import Quelvo

// Stands in for the consultation screen: the controller does the work.
Item {
    objectName: "testCabinView"
    required property CabinPrescriptionController controller
}
