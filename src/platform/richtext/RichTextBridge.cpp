/*
 * Keeps a controller's QTextDocument and the document inside a Qt Quick editor equal, and gives
 * the editor its formatting commands. A change on either side is copied to the other as stored
 * text, through toDelta and load, with m_copying stopping the copy from echoing back. Commands and
 * format queries work on the editor's document through selection(), built from the positions the
 * editor reports; it returns a null cursor when there is nothing to edit. An edit by a command
 * then reaches the controller's document by the same copy as typing.
 */
#include "richtext/RichTextBridge.h"

#include "richtext/Delta.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextList>

RichTextBridge::RichTextBridge(QObject* parent) : QObject(parent) {}

void RichTextBridge::setDocument(QTextDocument* document)
{
    if (m_document == document)
        return;
    // The old document must no longer trigger copies into the editor. Setting null also ends here:
    // copyIntoEditor then does nothing, so the editor goes on showing its last text.
    QObject::disconnect(m_documentConnection);
    m_document = document;
    if (m_document)
        m_documentConnection = connect(m_document, &QTextDocument::contentsChanged, this, [this] {
            if (!m_copying)
                copyIntoEditor();
        });
    copyIntoEditor();
    emit documentChanged();
}

void RichTextBridge::setTextDocument(QQuickTextDocument* textDocument)
{
    if (m_textDocument == textDocument)
        return;
    QObject::disconnect(m_editorConnection);
    m_textDocument = textDocument;
    copyIntoEditor();
    emit textDocumentChanged();
    // The editor fills its document from its own (empty) text once it is
    // complete, which comes after this binding: listening to its edits only
    // from the next turn of the event loop keeps that from emptying the
    // controller's document, and the copy is then made again.
    QPointer<RichTextBridge> self(this);
    QPointer<QQuickTextDocument> bound(textDocument);
    QMetaObject::invokeMethod(
        this,
        [self, bound] {
            // The binding may have changed before this turn came; only a call made for the current
            // document goes on.
            if (!self || self->m_textDocument != bound)
                return;
            // Binding A, then B, then A again within one turn queues two calls that both match A.
            // Without this the second would connect again and each edit would be copied twice.
            QObject::disconnect(self->m_editorConnection);
            if (QTextDocument* editor = self->editorDocument())
                self->m_editorConnection = connect(editor, &QTextDocument::contentsChanged, self, [s = self.data()] {
                    if (!s->m_copying)
                        s->copyIntoDocument();
                    // Also sent during a copy, since a load changes the look at the cursor as
                    // well.
                    emit s->formatChanged();
                });
            self->copyIntoEditor();
        },
        Qt::QueuedConnection);
}

QTextDocument* RichTextBridge::editorDocument() const
{
    return m_textDocument ? m_textDocument->textDocument() : nullptr;
}

void RichTextBridge::copyIntoEditor()
{
    QTextDocument* editor = editorDocument();
    if (!editor || !m_document || editor == m_document)
        return;
    // The editor reports its change while load is still running; the flag keeps that report from
    // copying the text straight back.
    m_copying = true;
    // load, not fromDelta: a cut document gives back its stored text, which
    // may be plain text.
    richtext::load(*editor, richtext::toDelta(*m_document));
    m_copying = false;
    emit formatChanged();
}

void RichTextBridge::copyIntoDocument()
{
    QTextDocument* editor = editorDocument();
    if (!editor || !m_document || editor == m_document)
        return;
    // Without the flag the controller's document would answer each keystroke by reloading the
    // editor, replacing the text under the user's cursor.
    m_copying = true;
    richtext::load(*m_document, richtext::toDelta(*editor));
    m_copying = false;
}

void RichTextBridge::setSelectionStart(int value)
{
    if (m_selectionStart == value)
        return;
    m_selectionStart = value;
    emit selectionChanged();
    emit formatChanged();
}

void RichTextBridge::setSelectionEnd(int value)
{
    if (m_selectionEnd == value)
        return;
    m_selectionEnd = value;
    emit selectionChanged();
    emit formatChanged();
}

void RichTextBridge::setCursorPosition(int value)
{
    if (m_cursorPosition == value)
        return;
    m_cursorPosition = value;
    emit selectionChanged();
    emit formatChanged();
}

bool RichTextBridge::tooLong() const
{
    // The editor's document decides when there is one, as that is what the commands would change.
    const QTextDocument* shown = editorDocument() ? editorDocument() : m_document.data();
    return shown && richtext::isCut(*shown);
}

QTextCursor RichTextBridge::selection() const
{
    QTextDocument* editor = editorDocument();
    // The commands change nothing in a note too long to edit.
    if (!editor || tooLong())
        return {};
    QTextCursor cursor(editor);
    // characterCount includes the final paragraph separator, so "abc" counts 4 and the last cursor
    // position is 3. The stored positions can be older than the text: a selection from 2 to 10
    // there becomes 2 to 3.
    const int last = editor->characterCount() - 1;
    const int start = qBound(0, qMin(m_selectionStart, m_selectionEnd), last);
    const int end = qBound(0, qMax(m_selectionStart, m_selectionEnd), last);
    // With nothing selected the cursor position counts, clamped in the same way.
    if (start == end) {
        cursor.setPosition(qBound(0, m_cursorPosition, last));
        return cursor;
    }
    // Anchor at the start, position at the end: queries for the paragraph or list at the cursor
    // therefore answer for the end of the selection.
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor;
}

QTextCharFormat RichTextBridge::formatAtCursor() const
{
    QTextCursor cursor = selection();
    if (cursor.isNull())
        return {};
    if (cursor.hasSelection()) {
        // The look of the first selected character.
        QTextCursor first(cursor.document());
        // charFormat gives the look of the character before the position. With only the "b" of
        // "ab" selected, the start is 1, and position 2 is the one that reports on "b".
        first.setPosition(cursor.selectionStart() + 1);
        return first.charFormat();
    }
    return cursor.charFormat();
}

bool RichTextBridge::bold() const { return formatAtCursor().fontWeight() >= QFont::Bold; }
bool RichTextBridge::italic() const { return formatAtCursor().fontItalic(); }
bool RichTextBridge::underline() const { return formatAtCursor().fontUnderline(); }
bool RichTextBridge::strike() const { return formatAtCursor().fontStrikeOut(); }

int RichTextBridge::header() const
{
    // A null cursor, for no editor or a note too long, reads as no heading.
    const QTextCursor cursor = selection();
    return cursor.isNull() ? 0 : cursor.blockFormat().headingLevel();
}

QString RichTextBridge::list() const
{
    const QTextCursor cursor = selection();
    const QTextList* l = cursor.isNull() ? nullptr : cursor.currentList();
    if (!l)
        return {};
    // Any style other than decimal is reported as a bullet list.
    return l->format().style() == QTextListFormat::ListDecimal ? QStringLiteral("ordered") : QStringLiteral("bullet");
}

QString RichTextBridge::link() const
{
    const QTextCharFormat f = formatAtCursor();
    return f.isAnchor() ? f.anchorHref() : QString();
}

void RichTextBridge::mergeOnSelection(const QTextCharFormat& format)
{
    QTextCursor cursor = selection();
    if (cursor.isNull())
        return;
    // Without a selection the command applies to the word the cursor stands in.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    // Merging changes only the properties set in the given format, so toggling bold leaves italics
    // and links alone.
    cursor.mergeCharFormat(format);
    emit formatChanged();
}

void RichTextBridge::toggleBold()
{
    QTextCharFormat f;
    // The first selected character decides for all: a selection that starts normal and ends bold
    // becomes bold throughout. Turning off sets Normal explicitly, because a merge cannot take the
    // weight away.
    f.setFontWeight(bold() ? QFont::Normal : QFont::Bold);
    mergeOnSelection(f);
}

void RichTextBridge::toggleItalic()
{
    QTextCharFormat f;
    f.setFontItalic(!italic());
    mergeOnSelection(f);
}

void RichTextBridge::toggleUnderline()
{
    QTextCharFormat f;
    f.setFontUnderline(!underline());
    mergeOnSelection(f);
}

void RichTextBridge::toggleStrike()
{
    QTextCharFormat f;
    f.setFontStrikeOut(!strike());
    mergeOnSelection(f);
}

void RichTextBridge::setHeader(int level)
{
    QTextCursor cursor = selection();
    if (cursor.isNull())
        return;
    // A level outside 1 to 6 means normal text.
    if (level < 0 || level > 6)
        level = 0;
    QTextDocument* doc = cursor.document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    cursor.beginEditBlock();
    // The test is <= so that an empty paragraph, whose position equals both ends, is included. It
    // also takes in a paragraph that begins right at the end: in "ab\ncd" a selection from 0 to 3
    // covers both.
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
        QTextCursor c(b);
        // Starts from the paragraph's own format, so its alignment and list membership are kept;
        // only the level changes.
        QTextBlockFormat bf = b.blockFormat();
        bf.setHeadingLevel(level);
        c.setBlockFormat(bf);
        // The level alone is what toDelta stores; this adds the font size that shows it. Both fall
        // in the same edit block, so the copy to the controller's document is made once.
        richtext::applyHeaderLook(*doc, b.position(), level);
    }
    cursor.endEditBlock();
    emit formatChanged();
}

void RichTextBridge::toggleList(const QString& kind)
{
    QTextCursor cursor = selection();
    if (cursor.isNull())
        return;
    const QTextListFormat::Style style =
        kind == QLatin1String("ordered") ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
    cursor.beginEditBlock();
    QTextList* current = cursor.currentList();
    // Asking for the kind already in use at the cursor takes the paragraphs out of their lists;
    // the other kind makes a new list.
    if (current && current->format().style() == style) {
        QTextDocument* doc = cursor.document();
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
            if (QTextList* l = b.textList())
                l->remove(b);
            QTextCursor c(b);
            // Read after the removal, since a format taken before would still name the list and
            // put the paragraph back. remove also turns the list's indent into a paragraph indent,
            // which is set to 0 here.
            QTextBlockFormat bf = b.blockFormat();
            bf.setIndent(0);
            c.setBlockFormat(bf);
        }
    } else {
        QTextListFormat lf;
        lf.setStyle(style);
        // The outermost level, which blockAttributes writes without an indent.
        lf.setIndent(1);
        cursor.createList(lf);
    }
    cursor.endEditBlock();
    emit formatChanged();
}

void RichTextBridge::setLink(const QString& address)
{
    QTextCursor cursor = selection();
    // A link needs text to stand on; a cursor alone does not pick the word here, unlike in
    // mergeOnSelection.
    if (cursor.isNull() || !cursor.hasSelection())
        return;
    QTextCharFormat f;
    if (address.trimmed().isEmpty()) {
        f.setAnchor(false);
        f.setAnchorHref(QString());
        f.clearForeground();
        // mergeCharFormat cannot remove a property: set the look piece by piece.
        QTextDocument* doc = cursor.document();
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        cursor.beginEditBlock();
        // One character at a time, because each may have a look of its own: bold in part of the
        // link stays where it was. The edit block around the loop makes it one change for the
        // listeners.
        for (int pos = start; pos < end; ++pos) {
            QTextCursor c(doc);
            c.setPosition(pos);
            c.setPosition(pos + 1, QTextCursor::KeepAnchor);
            QTextCharFormat cf = c.charFormat();
            cf.setAnchor(false);
            cf.clearProperty(QTextFormat::AnchorHref);
            cf.clearForeground();
            // Replaces the whole format, which is what makes the cleared address and colour really
            // go.
            c.setCharFormat(cf);
        }
        cursor.endEditBlock();
        emit formatChanged();
        return;
    }
    f.setAnchor(true);
    f.setAnchorHref(address.trimmed());
    f.setForeground(QColor(0x15, 0x65, 0xC0));
    cursor.mergeCharFormat(f);
    emit formatChanged();
}

void RichTextBridge::paste(bool selection)
{
    // The parameter hides the method of the same name, hence this->.
    QTextCursor cursor = this->selection();
    const QMimeData* data
        = QGuiApplication::clipboard()->mimeData(selection ? QClipboard::Selection : QClipboard::Clipboard);
    if (cursor.isNull() || !data)
        return;
    // Object replacement characters would stand for images the note
    // cannot hold. Markup is read as a fragment, which is never laid out,
    // so it loads none of its resources.
    QString text = data->hasText() ? data->text()
        : data->hasHtml()          ? QTextDocumentFragment::fromHtml(data->html()).toPlainText()
                                   : QString();
    text.remove(QChar::ObjectReplacementCharacter);
    // Replaces the selected text, if any, and starts a new paragraph at each line break. Only
    // characters come over from the clipboard; bold, links and lists do not.
    cursor.insertText(text);
    emit formatChanged();
}

QString RichTextBridge::delta() const
{
    // The editor's document comes first. For a cut note this is the full stored text, which need
    // not be Delta; with neither document set, the result is the empty document.
    if (QTextDocument* editor = editorDocument())
        return richtext::toDelta(*editor);
    return m_document ? richtext::toDelta(*m_document) : QStringLiteral("[{\"insert\":\"\\n\"}]");
}
