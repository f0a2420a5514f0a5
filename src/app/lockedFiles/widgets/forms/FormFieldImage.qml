import QtQuick
import Quelvo

// The input of a FormFieldView of kind "image".
ImageUploadSlot {
    id: slot

    required property FormFieldView field

    objectName: slot.field.name
    upload: slot.field.extraOf("upload")
    folder: slot.field.extraOf("folder") || "documents"
}
