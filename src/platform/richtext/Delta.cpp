/*
 * Turns stored note text into a formatted QTextDocument and back. On the way in, parseOps checks
 * the shape, then readInto walks the operations: text gets its look as it is inserted, a paragraph
 * when its closing line break arrives. load falls back to plain text when that check throws. On
 * the way out, toDelta walks paragraphs and fragments and rebuilds the operations. What cannot be
 * shown travels along as JSON text in custom format properties. Two dynamic properties on the
 * document record a cut, and they must be set after the content is in place, since isCut and
 * toDelta decide by them.
 */
#include "richtext/Delta.h"

#include "json/Json.h"
#include "json/Redact.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLoggingCategory>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

Q_LOGGING_CATEGORY(lcRichText, "quelvo.richtext")

namespace richtext {

namespace {

using json::Json;

// Attributes this reader does not show, kept as JSON text on the text or the
// paragraph they came with; an insert that is not text, kept on its stand-in
// character.
constexpr int unknownInlineProperty = QTextFormat::UserProperty + 0x51;
constexpr int unknownBlockProperty = QTextFormat::UserProperty + 0x52;
constexpr int embedProperty = QTextFormat::UserProperty + 0x53;

// Look only: inlineAttributes does not write the colour, just the address. RichTextBridge::setLink
// uses the same values, so a new link looks like a loaded one.
const QColor linkColour(0x15, 0x65, 0xC0);

// A document cut for showing keeps its stored text, and the text it showed,
// so that it is written back unchanged while nobody changed what it shows.
constexpr char keptTextProperty[] = "quelvoKeptText";
constexpr char shownTextProperty[] = "quelvoShownText";
const QString ellipsis = QStringLiteral("\u2026");

// Call this after the content is in, because the shown text is taken from the document itself.
// When nothing was cut, the invalid QVariants remove both properties, so a mark from an earlier,
// longer text does not survive a new load.
void keep(QTextDocument& document, bool cut, const QString& stored)
{
    document.setProperty(keptTextProperty, cut ? QVariant(stored) : QVariant());
    document.setProperty(shownTextProperty, cut ? QVariant(document.toPlainText()) : QVariant());
}

bool isTrue(const Json& value) { return value.is_boolean() && value.get<bool>(); }

QString jsonText(const Json& value) { return json::toQString(json::write(value)); }
Json jsonFrom(const QString& text) { return json::parse(text.toUtf8()); }

// Returns only lists whose shape the rest of the code can rely on: an insert that is a string or
// an object, and attributes that are an object, null or absent. An empty list passes too; it reads
// as an empty document, which toDelta writes back as one "\n".
Json parseOps(const QString& text)
{
    Json ops;
    const QByteArray bytes = text.toUtf8();
    try {
        // The reader bounds nesting, so the copies and writes below never
        // recurse deeper than json::kMaxDepth, whatever a document holds.
        ops = json::parse(bytes);
    } catch (const std::exception&) {
        // Bad syntax and too much nesting both arrive here as an exception, so the bytes are
        // looked at once more to tell them apart: load logs the one and stays silent on the other.
        if (json::nestsDeeperThan(std::string_view(bytes.constData(), size_t(bytes.size())), json::kMaxDepth))
            throw TooDeep(QStringLiteral("the document nests deeper than %1 levels").arg(json::kMaxDepth).toStdString());
        throw DeltaError("the text is not JSON");
    }
    if (!ops.is_array())
        throw DeltaError("the text is not a list of operations");
    for (const Json& op : ops) {
        const Json* insert = op.is_object() ? json::member(op, "insert") : nullptr;
        if (!insert || !(insert->is_string() || insert->is_object()))
            throw DeltaError("an operation holds no insert");
        if (const Json* a = json::member(op, "attributes"); a && !a->is_object() && !a->is_null())
            throw DeltaError("an operation's attributes are not an object");
    }
    return ops;
}

// The character look of an operation's attributes.
QTextCharFormat charFormatOf(const Json* attributes)
{
    QTextCharFormat format;
    if (!attributes || !attributes->is_object())
        return format;
    // Holds every value with no look here, also for a known key: "bold": false or a link that is
    // not a string lands in it and is written back by inlineAttributes.
    Json unknown = Json::object();
    for (auto it = attributes->begin(); it != attributes->end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "bold" && isTrue(value))
            format.setFontWeight(QFont::Bold);
        else if (key == "italic" && isTrue(value))
            format.setFontItalic(true);
        else if (key == "underline" && isTrue(value))
            format.setFontUnderline(true);
        else if (key == "strike" && isTrue(value))
            format.setFontStrikeOut(true);
        else if (key == "link" && value.is_string()) {
            format.setAnchor(true);
            format.setAnchorHref(json::toQString(value.get<std::string>()));
            format.setForeground(linkColour);
        } else if (key == "header" || key == "list" || key == "indent" || key == "align") {
            // paragraph attributes: applied at the paragraph's end
        } else
            unknown[key] = value;
    }
    // The property is set only when there is something to keep, so ordinary text carries no extra
    // property that would split it into more fragments.
    if (!unknown.empty())
        format.setProperty(unknownInlineProperty, jsonText(unknown));
    return format;
}

// ListStyleUndefined means a kind not known here; endBlock then keeps the attribute as unknown
// instead of making a list.
QTextListFormat::Style listStyleOf(const QString& list)
{
    if (list == QLatin1String("bullet"))
        return QTextListFormat::ListDisc;
    if (list == QLatin1String("ordered"))
        return QTextListFormat::ListDecimal;
    return QTextListFormat::ListStyleUndefined;
}

// Writes operations at one moving cursor. Delta names a paragraph's look only at the "\n" that
// ends it, so text goes in first and endBlock formats the paragraph it now stands in.
struct Reader {
    QTextDocument& document;
    QTextCursor cursor;
    // Set by endBlock when a paragraph is finished but the next one is not yet begun. Thus
    // "a\nb\n" gives two paragraphs, not a third, empty one after the last line break.
    bool pendingBlock = false;
    // The list that the paragraph just ended belongs to, or null; together with lastListIndent it
    // decides whether the next item continues that list.
    QTextList* lastList = nullptr;
    int lastListIndent = -1;

    explicit Reader(QTextDocument& d) : document(d), cursor(&d) {}

    void startBlockIfPending()
    {
        if (!pendingBlock)
            return;
        // Fresh formats, because a plain insertBlock would carry the heading, alignment and list
        // of the paragraph before into this one.
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        pendingBlock = false;
    }

    void text(const QString& text, const QTextCharFormat& format)
    {
        if (text.isEmpty())
            return;
        startBlockIfPending();
        cursor.insertText(text, format);
    }

    // The paragraph that a "\n" with these attributes ends.
    void endBlock(const Json* attributes)
    {
        // An empty paragraph has no text to open it: in "\n\n" the second line break must create
        // its own block here before it can format it.
        startBlockIfPending();
        QTextBlock block = cursor.block();
        QTextBlockFormat format;
        int header = 0;
        QString list;
        int indent = 0;
        Json unknown = Json::object();
        if (attributes && attributes->is_object()) {
            for (auto it = attributes->begin(); it != attributes->end(); ++it) {
                const std::string& key = it.key();
                const Json& value = it.value();
                // Values out of range fall through to unknown: a header of 7 shows as normal text
                // and is still written back as 7. The range is checked on 64 bits, before the
                // value is narrowed to int.
                if (key == "header" && value.is_number_integer() && value.get<qint64>() >= 1 && value.get<qint64>() <= 6)
                    header = int(value.get<qint64>());
                else if (key == "list" && value.is_string()
                    && listStyleOf(json::toQString(value.get<std::string>())) != QTextListFormat::ListStyleUndefined)
                    list = json::toQString(value.get<std::string>());
                else if (key == "indent" && value.is_number_integer() && value.get<qint64>() >= 1
                    && value.get<qint64>() <= 8)
                    indent = int(value.get<qint64>());
                else if (key == "align" && value.is_string() && value.get<std::string>() == "center")
                    format.setAlignment(Qt::AlignHCenter);
                else if (key == "align" && value.is_string() && value.get<std::string>() == "right")
                    format.setAlignment(Qt::AlignRight);
                else if (key == "align" && value.is_string() && value.get<std::string>() == "justify")
                    format.setAlignment(Qt::AlignJustify);
                else if (key == "bold" || key == "italic" || key == "underline" || key == "strike" || key == "link")
                    ; // look of the newline character itself: nothing to show
                else
                    unknown[key] = value;
            }
        }
        if (header)
            format.setHeadingLevel(header);
        if (!unknown.empty())
            format.setProperty(unknownBlockProperty, jsonText(unknown));
        // A list item carries its indent in the list's format instead; set on both, it would be
        // indented twice.
        if (list.isEmpty() && indent)
            format.setIndent(indent);
        // This replaces the whole block format, list membership included, so it must come before
        // the paragraph is put into a list below.
        cursor.setBlockFormat(format);
        // Works on the text already in the paragraph, which is complete at this point because its
        // line break has been reached.
        if (header)
            applyHeaderLook(document, block.position(), header);

        if (!list.isEmpty()) {
            const QTextListFormat::Style style = listStyleOf(list);
            // An item joins the list before it only if that has the same kind and indent and the
            // previous paragraph is in it. Otherwise a new list starts, so an ordered list after a
            // normal paragraph counts from 1 again.
            if (lastList && lastList->format().style() == style && lastListIndent == indent
                && block.previous().isValid() && block.previous().textList() == lastList) {
                lastList->add(block);
            } else {
                QTextListFormat lf;
                lf.setStyle(style);
                // Qt counts list levels from 1 and Delta from 0: an indent of 1 becomes list level
                // 2, and blockAttributes subtracts the 1 again.
                lf.setIndent(indent + 1);
                lastList = cursor.createList(lf);
                lastListIndent = indent;
            }
        } else {
            lastList = nullptr;
            lastListIndent = -1;
        }
        pendingBlock = true;
    }
};

// Empties the document without touching its default font and options.
void reset(QTextDocument& document)
{
    // Removing the text still leaves one paragraph with its old list, block format and character
    // format. Each is cleared in turn, or the first paragraph loaded next would inherit them.
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    QTextBlock first = document.firstBlock();
    if (QTextList* list = first.textList())
        list->remove(first);
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.setCharFormat(QTextCharFormat());
}

// Groups the changes made while it lives into one edit of the document.
class OneEdit {
public:
    // Edit blocks nest by count on the document, so edits by other cursors, and a OneEdit inside
    // another, join the outermost one: contentsChanged comes once, at its end, and undo takes it
    // back in one step.
    explicit OneEdit(QTextDocument& document) : m_cursor(&document) { m_cursor.beginEditBlock(); }
    ~OneEdit() { m_cursor.endEditBlock(); }
    OneEdit(const OneEdit&) = delete;
    OneEdit& operator=(const OneEdit&) = delete;

private:
    QTextCursor m_cursor;
};

// Reads at most kMaxShownLength characters of the operations; true when it
// left some out (the document then ends in an ellipsis).
bool readInto(QTextDocument& document, const Json& ops)
{
    // A document shown in a Qt Quick text editor must hear of a load as one
    // change over its whole text: told of a change to the first paragraph's
    // own look alone (a header's), the editor (Qt 6.4) paints that paragraph
    // without laying it out again, and crashes.
    OneEdit edit(document);
    reset(document);
    Reader reader(document);
    // Counts UTF-16 units still allowed, line breaks included; an embed costs one. The closing
    // ellipsis comes on top, so a cut document can hold kMaxShownLength + 1.
    qsizetype room = kMaxShownLength;
    for (const Json& op : ops) {
        const Json& insert = op.at("insert");
        const Json* attributes = json::member(op, "attributes");
        QTextCharFormat format = charFormatOf(attributes);
        if (insert.is_object()) {
            // An embed cannot be shortened, so with no room left the ellipsis stands in its place.
            if (room <= 0) {
                reader.text(ellipsis, QTextCharFormat());
                return true;
            }
            format.setProperty(embedProperty, jsonText(insert));
            reader.text(QString(QChar::ObjectReplacementCharacter), format);
            --room;
            continue;
        }
        QString text = json::toQString(insert.get<std::string>());
        const bool cut = text.size() > room;
        if (cut) {
            // never half a surrogate pair
            const qsizetype n = room > 0 && text.at(room - 1).isHighSurrogate() ? room - 1 : room;
            // With 5 units of room and a text of 8, the first 5 stay and the ellipsis follows; if
            // the fifth is the first half of a pair, only 4 stay.
            text = text.left(n) + ellipsis;
        }
        room -= text.size();
        qsizetype from = 0;
        // Each line break in the insert ends a paragraph with the same attributes. For "a\nb" that
        // is text "a", a paragraph end, then text "b", which stays open for the next operation.
        while (from <= text.size()) {
            const qsizetype nl = text.indexOf(QLatin1Char('\n'), from);
            if (nl < 0) {
                reader.text(text.mid(from), format);
                break;
            }
            reader.text(text.mid(from, nl - from), format);
            reader.endBlock(attributes);
            from = nl + 1;
        }
        // The line break of the last paragraph was not reached, so that paragraph keeps the plain
        // block format.
        if (cut)
            return true;
    }
    return false;
}

// The reverse of charFormatOf. Only looks that are switched on are written, so a weight of Normal
// or an italic of false, left by a toggle, leaves no trace in the stored text.
Json inlineAttributes(const QTextCharFormat& format)
{
    Json a = Json::object();
    if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::Bold)
        a["bold"] = true;
    if (format.fontItalic())
        a["italic"] = true;
    if (format.fontUnderline())
        a["underline"] = true;
    if (format.fontStrikeOut())
        a["strike"] = true;
    if (format.isAnchor() && !format.anchorHref().isEmpty())
        a["link"] = format.anchorHref().toStdString();
    if (format.hasProperty(unknownInlineProperty)) {
        try {
            const Json unknown = jsonFrom(format.stringProperty(unknownInlineProperty));
            // What the document shows now wins over what was kept: text stored with "bold": false
            // and since made bold is written as true. Kept JSON that does not parse is left out,
            // and the other attributes still go out.
            for (auto it = unknown.begin(); it != unknown.end(); ++it)
                if (!a.contains(it.key()))
                    a[it.key()] = it.value();
        } catch (const std::exception&) {
        }
    }
    return a;
}

// The reverse of Reader::endBlock, with kept attributes added last under the same rule as in
// inlineAttributes: a kept header of 7 gives way once the paragraph has a real heading level.
Json blockAttributes(const QTextBlock& block)
{
    Json a = Json::object();
    const QTextBlockFormat format = block.blockFormat();
    if (format.headingLevel() >= 1 && format.headingLevel() <= 6)
        a["header"] = format.headingLevel();
    if (QTextList* list = block.textList()) {
        const QTextListFormat lf = list->format();
        const bool ordered = lf.style() == QTextListFormat::ListDecimal || lf.style() == QTextListFormat::ListLowerAlpha
            || lf.style() == QTextListFormat::ListUpperAlpha || lf.style() == QTextListFormat::ListLowerRoman
            || lf.style() == QTextListFormat::ListUpperRoman;
        a["list"] = ordered ? "ordered" : "bullet";
        // Level 1 is a list's outermost level and Delta's default, so it is not written.
        if (lf.indent() > 1)
            a["indent"] = lf.indent() - 1;
    } else if (format.indent() > 0) {
        a["indent"] = format.indent();
    }
    const Qt::Alignment h = format.alignment() & Qt::AlignHorizontal_Mask;
    if (h == Qt::AlignHCenter)
        a["align"] = "center";
    else if (h == Qt::AlignRight)
        a["align"] = "right";
    else if (h == Qt::AlignJustify)
        a["align"] = "justify";
    if (format.hasProperty(unknownBlockProperty)) {
        try {
            const Json unknown = jsonFrom(format.stringProperty(unknownBlockProperty));
            for (auto it = unknown.begin(); it != unknown.end(); ++it)
                if (!a.contains(it.key()))
                    a[it.key()] = it.value();
        } catch (const std::exception&) {
        }
    }
    return a;
}

// Appends an operation, joining it to the one before when both are text
// with the same attributes.
void push(Json& ops, Json insert, Json attributes)
{
    // Embeds are not joined, so two images in a row stay two operations. Plain text "ab" and its
    // plain line break become one insert, "ab\n".
    if (insert.is_string() && !ops.empty()) {
        Json& last = ops.back();
        const Json* lastAttributes = json::member(last, "attributes");
        // An operation without attributes counts as equal to an empty object, since empty
        // attributes are not written below.
        const bool same = lastAttributes ? *lastAttributes == attributes : attributes.empty();
        if (last.at("insert").is_string() && same) {
            last["insert"] = last.at("insert").get<std::string>() + insert.get<std::string>();
            return;
        }
    }
    Json op = Json::object();
    op["insert"] = std::move(insert);
    if (!attributes.empty())
        op["attributes"] = std::move(attributes);
    ops.push_back(std::move(op));
}

} // namespace

bool isDelta(const QString& text)
{
    try {
        parseOps(text);
        return true;
    } catch (const DeltaError&) {
        return false;
    }
}

void fromDelta(QTextDocument& document, const QString& deltaText)
{
    // Parsed in full before the document is touched, so a throw for bad text leaves the old
    // content and its cut mark in place.
    const Json ops = parseOps(deltaText);
    // readInto runs first, as an argument, so keep sees the new and possibly shortened text.
    keep(document, readInto(document, ops), deltaText);
}

bool isCut(const QTextDocument& document)
{
    // Compares plain text only. Changing a character ends the cut state and restoring it brings it
    // back, while a change of look alone leaves the document cut.
    const QVariant shown = document.property(shownTextProperty);
    return shown.isValid() && shown.toString() == document.toPlainText();
}

QString toDelta(const QTextDocument& document)
{
    // The content holds only the beginning of a cut text, so writing it out would lose the rest;
    // the stored text goes back instead, and it may be plain text rather than Delta.
    if (isCut(document))
        return document.property(keptTextProperty).toString();
    Json ops = Json::array();
    // A document has at least one paragraph, so the result holds at least one "\n". Stored Delta
    // that lacked the last line break gets it here.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const Json attributes = inlineAttributes(format);
            const QString text = fragment.text();
            if (format.hasProperty(embedProperty)) {
                Json embed;
                try {
                    embed = jsonFrom(format.stringProperty(embedProperty));
                } catch (const std::exception&) {
                    embed = Json();
                }
                for (const QChar c : text) {
                    if (c == QChar::ObjectReplacementCharacter && embed.is_object())
                        push(ops, embed, attributes);
                    else
                        push(ops, Json(QString(c).toStdString()), attributes);
                }
                continue;
            }
            push(ops, Json(text.toStdString()), attributes);
        }
        // The paragraph's attributes go on its line break, where endBlock looks for them.
        push(ops, Json("\n"), blockAttributes(block));
    }
    return jsonText(ops);
}

Loaded load(QTextDocument& document, const QString& stored)
{
    try {
        fromDelta(document, stored);
        return Loaded::Delta;
    } catch (const TooDeep& e) {
        // The message holds only the depth limit, so nothing of the note's text reaches the log.
        // This handler must stand before the one for DeltaError, its base class, which would
        // otherwise take the exception silently.
        qCWarning(lcRichText) << "a stored document is shown as plain text:" << e.what();
    } catch (const DeltaError&) {
    }
    // Reached only when parsing failed, with the document still as it was; reset and insertion
    // form one edit for the views.
    OneEdit edit(document);
    reset(document);
    QTextCursor cursor(&document);
    // A trailing line break ends the last paragraph, as in Delta.
    QString text = stored;
    // insertText starts a new paragraph at each line break, so "a\n" would otherwise show an empty
    // second one. One line break is taken off, no more.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const bool cut = text.size() > kMaxShownLength;
    // Same rule as in readInto: up to kMaxShownLength units, one fewer rather than half a pair,
    // then the ellipsis.
    if (cut)
        text = text.left(text.at(kMaxShownLength - 1).isHighSurrogate() ? kMaxShownLength - 1 : kMaxShownLength) + ellipsis;
    cursor.insertText(text);
    // Keeps the text as it was stored, with the line break chopped above, so a cut note is written
    // back exactly.
    keep(document, cut, stored);
    return Loaded::PlainText;
}

void applyHeaderLook(QTextDocument& document, int position, int level)
{
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return;
    // Sizes as the HTML headings h1 to h6 have them.
    const int adjustment = level >= 1 && level <= 6 ? 4 - level : 0;
    // Changes one property in a copy of the format, so bold, links and kept attributes stay. Level
    // 1 gives +3, level 4 gives 0 and level 6 gives -2; level 0 removes the adjustment. toDelta
    // does not read this size; it writes the heading level from the block format.
    auto restyle = [&](QTextCharFormat f) {
        if (level >= 1 && level <= 6)
            f.setProperty(QTextFormat::FontSizeAdjustment, adjustment);
        else
            f.clearProperty(QTextFormat::FontSizeAdjustment);
        return f;
    };
    // One edit, the paragraph's own look first and its text's after, so that
    // a view hears of a change over the whole paragraph (see readInto).
    OneEdit edit(document);
    QTextCursor cursor(&document);
    cursor.setPosition(block.position());
    // The paragraph's own character format is what text typed into an empty paragraph starts with,
    // so a heading without text needs it too.
    cursor.setBlockCharFormat(restyle(block.charFormat()));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        // Each fragment is restyled from its own format; one format over the whole paragraph would
        // wipe out the differences between its runs.
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(restyle(fragment.charFormat()));
    }
}

} // namespace richtext
