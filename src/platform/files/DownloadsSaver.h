#pragma once
// Writes a file into the user's Downloads folder.
//
// The name may come partly from data (a staff member's name in an export's
// title), so it is reduced to one plain file name first: separators and the
// characters that Windows refuses in names become "_". A name longer than
// file systems take (255 bytes of UTF-8) is shortened in its middle, keeping
// its start, its end (where an export's dates are) and its extension. An
// existing file is never replaced: the next free "name (n).ext" is taken
// instead.
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace files {

class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `baseName` reduced to a single file name (never empty, never "." or "..").
QString safeFileName(const QString& baseName);

// `stem` + `ending` (extension, or counter and extension) in at most 255
// bytes of UTF-8: when longer, the stem loses characters from its middle
// (whole characters, marks with their letter) in favour of an ellipsis.
QString fittedFileName(const QString& stem, const QString& ending);

// The Downloads folder of the user (created when missing).
QString downloadsFolder();

// Saves `bytes` as `baseName`.`extension` in the Downloads folder and returns
// the absolute path written. The file appears complete or not at all.
// Throws SaveError when the folder or the file cannot be written; its text
// is cut as a crash report cuts texts.
QString saveToDownloads(const QString& baseName, const QString& extension, const QByteArray& bytes);

} // namespace files
