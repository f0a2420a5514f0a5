#pragma once
// Names of uploaded files.
#include <QString>

class FileHelper {
public:
    FileHelper() = delete;
    // The current time in whole milliseconds since 1970, ".", and the
    // extension of the MIME type.
    static QString createFileName(const QString& mimeType);
    // "jpg", "png", "gif", "pdf", "zip", "txt", "json"; "bin" for any other type.
    static QString getExtensionFromMimeType(const QString& mimeType);
};
