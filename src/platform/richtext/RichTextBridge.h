#pragma once
// Joins a QML text editor to a rich-text document that a controller holds,
// and carries out the toolbar's commands on the editor's selection.
//
//   TextArea { id: area; textFormat: TextEdit.RichText }
//   RichTextBridge {
//       id: bridge
//       document: controller.board              // a QTextDocument*
//       textDocument: area.textDocument
//       selectionStart: area.selectionStart; selectionEnd: area.selectionEnd
//       cursorPosition: area.cursorPosition
//   }
//   ToolButton { checked: bridge.bold; onClicked: bridge.toggleBold() }
//
// The controller's document is the one that is read and saved: edits in the
// editor reach it at once, and a document loaded into it later (from the
// service) replaces what the editor shows. Both travel as Delta (Delta.h), so
// the editor shows exactly what is saved.
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QTextDocument>
#include <QtQml/qqmlregistration.h>

class QTextCursor;
class QTextCharFormat;

class RichTextBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A QTextDocument (any other object counts as none).
    Q_PROPERTY(QObject* document READ documentObject WRITE setDocumentObject NOTIFY documentChanged)
    Q_PROPERTY(QQuickTextDocument* textDocument READ textDocument WRITE setTextDocument NOTIFY textDocumentChanged)
    Q_PROPERTY(int selectionStart READ selectionStart WRITE setSelectionStart NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd WRITE setSelectionEnd NOTIFY selectionChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition NOTIFY selectionChanged)
    Q_PROPERTY(bool bold READ bold NOTIFY formatChanged)
    Q_PROPERTY(bool italic READ italic NOTIFY formatChanged)
    Q_PROPERTY(bool underline READ underline NOTIFY formatChanged)
    Q_PROPERTY(bool strike READ strike NOTIFY formatChanged)
    Q_PROPERTY(int header READ header NOTIFY formatChanged)
    Q_PROPERTY(QString list READ list NOTIFY formatChanged)
    Q_PROPERTY(QString link READ link NOTIFY formatChanged)
    // True while the document is a stored note too long to edit here
    // (richtext::isCut): it is shown cut and read-only, the commands do
    // nothing, and it is saved as it came.
    Q_PROPERTY(bool tooLong READ tooLong NOTIFY formatChanged)
public:
    explicit RichTextBridge(QObject* parent = nullptr);

    QTextDocument* document() const { return m_document; }
    void setDocument(QTextDocument* document);
    QObject* documentObject() const { return m_document; }
    void setDocumentObject(QObject* document) { setDocument(qobject_cast<QTextDocument*>(document)); }
    QQuickTextDocument* textDocument() const { return m_textDocument; }
    void setTextDocument(QQuickTextDocument* textDocument);
    int selectionStart() const { return m_selectionStart; }
    void setSelectionStart(int value);
    int selectionEnd() const { return m_selectionEnd; }
    void setSelectionEnd(int value);
    int cursorPosition() const { return m_cursorPosition; }
    void setCursorPosition(int value);

    // The look at the cursor (or the start of the selection).
    bool bold() const;
    bool italic() const;
    bool underline() const;
    bool strike() const;
    int header() const;   // 0 for a plain paragraph
    QString list() const; // "", "bullet" or "ordered"
    QString link() const;
    bool tooLong() const;

    Q_INVOKABLE void toggleBold();
    Q_INVOKABLE void toggleItalic();
    Q_INVOKABLE void toggleUnderline();
    Q_INVOKABLE void toggleStrike();
    // Header level 1 to 6 for the paragraphs of the selection; 0 removes it.
    Q_INVOKABLE void setHeader(int level);
    // "bullet" or "ordered": makes the paragraphs a list of that kind, or
    // plain paragraphs again when they already are one.
    Q_INVOKABLE void toggleList(const QString& kind);
    // Links the selected text to the address; an empty address removes links.
    Q_INVOKABLE void setLink(const QString& address);
    // Pastes the clipboard (or, with `selection`, the mouse selection) as
    // plain text over the selection: pasted markup could fetch remote
    // resources and bring looks a stored note cannot hold.
    Q_INVOKABLE void paste(bool selection = false);
    // The editor's document as Delta JSON text.
    Q_INVOKABLE QString delta() const;

signals:
    void documentChanged();
    void textDocumentChanged();
    void selectionChanged();
    void formatChanged();

private:
    QTextDocument* editorDocument() const;
    QTextCursor selection() const;
    QTextCharFormat formatAtCursor() const;
    void mergeOnSelection(const QTextCharFormat& format);
    void copyIntoEditor();
    void copyIntoDocument();

    QPointer<QTextDocument> m_document;
    QPointer<QQuickTextDocument> m_textDocument;
    QMetaObject::Connection m_documentConnection;
    QMetaObject::Connection m_editorConnection;
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
    int m_cursorPosition = 0;
    bool m_copying = false;
};
