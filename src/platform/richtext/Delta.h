#pragma once
// Rich text stored as Delta JSON: a list of insert operations, each with
// optional attributes; a "\n" ends a paragraph and carries the paragraph's
// attributes. The empty document is [{"insert":"\n"}].
//
//   richtext::load(doc, stored);            // Delta, or plain text when it is not
//   QString stored = richtext::toDelta(doc);
//
// Understood and shown: "bold", "italic", "underline", "strike", "link" on
// text; "header" (1 to 6), "list" ("bullet", "ordered"), "indent" and
// "align" on paragraphs. Any other attribute, and inserts that are not text
// (images and the like), are kept with their text unchanged and written back
// as they came, so that a document edited here loses nothing.
#include <QString>

#include <stdexcept>

class QTextDocument;

namespace richtext {

class DeltaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A document whose arrays and objects nest deeper than json::kMaxDepth: no
// reader of it may recurse that deep.
class TooDeep : public DeltaError {
public:
    using DeltaError::DeltaError;
};

// The most characters a document shows: laying out more in an editor stalls
// the screen. A longer stored text is shown cut, ending in an ellipsis, and
// is kept as it came: toDelta writes it back unchanged while the document
// still shows what it was cut to.
inline constexpr qsizetype kMaxShownLength = 20000;

// True when the document shows a stored text cut to kMaxShownLength; it is
// then read-only to its editors.
bool isCut(const QTextDocument& document);

// True when the text is Delta JSON (a list of objects, each with "insert").
bool isDelta(const QString& text);

// Replaces the document's content by the Delta document. Throws DeltaError
// (leaving the document unchanged) when the text is not Delta JSON.
void fromDelta(QTextDocument& document, const QString& deltaText);

// The document as compact Delta JSON text; for a cut document, the stored
// text it was cut from, as it came (Delta or plain text).
QString toDelta(const QTextDocument& document);

// How stored text was read by load().
enum class Loaded { Delta, PlainText };
// Stored text into the document: Delta JSON as such; anything else (an old
// plain note, text that is not JSON, a document nested too deep, which is
// also logged as a warning) as plain text, so that it is shown and kept
// rather than lost.
Loaded load(QTextDocument& document, const QString& stored);

// Sets the paragraph look that a "header" level gives (0: none) on the
// paragraph holding `position`; used by the reader and the editor alike.
void applyHeaderLook(QTextDocument& document, int position, int level);

} // namespace richtext
