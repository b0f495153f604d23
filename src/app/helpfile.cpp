#include "app/helpfile.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <variant>

namespace qx {
namespace {

constexpr QLatin1String HeaderName("QXRK-HELP");
constexpr QLatin1String FormatVersion("1");
constexpr QLatin1String TopicScheme("topic");
constexpr qsizetype MaxContextDigits = 9; // keeps every context number inside an int

using TitleMap = QHash<int, QString>;

HelpParseResult failure(HelpParseError error) {
    return HelpParseResult{std::nullopt, error};
}

// Digits only, so that "+5", " 5" or "5x" are refused rather than read loosely.
std::optional<int> contextNumberFrom(QStringView text) {
    if (text.isEmpty() || text.size() > MaxContextDigits)
        return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int number = text.toInt();
    return number > 0 ? std::optional<int>(number) : std::nullopt;
}

// ---- Inline markup ------------------------------------------------------------------

struct InlineError {
    qsizetype offset = 0;
    QString message;
};

struct InlineContext {
    const TitleMap& titles;
    std::optional<InlineError> error;
};

struct Piece {
    QString html;
    qsizetype length = 0;
};

void fail(InlineContext& context, qsizetype offset, const QString& message) {
    if (!context.error)
        context.error = InlineError{offset, message};
}

// The first occurrence of the marker at or after `from` that no backslash escapes.
qsizetype findUnescaped(QStringView text, qsizetype from, QStringView marker) {
    for (qsizetype i = from; i < text.size();) {
        if (text[i] == u'\\') {
            i += 2;
            continue;
        }
        if (text.sliced(i).startsWith(marker))
            return i;
        ++i;
    }
    return -1;
}

QString unescaped(QStringView text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

QString escapedText(QStringView text) {
    return unescaped(text).toHtmlEscaped();
}

QString renderInline(QStringView text, qsizetype base, InlineContext& context);

// The context number a link points to, or nothing after reporting why it is not one.
std::optional<int> linkTarget(QStringView target, qsizetype offset, InlineContext& context) {
    const std::optional<int> number = contextNumberFrom(target);
    if (!number)
        fail(context, offset,
             QStringLiteral("the link target \"%1\" is not a context number")
                 .arg(target.toString()));
    else if (!context.titles.contains(*number))
        fail(context, offset,
             QStringLiteral("the link points to topic %1, which does not exist").arg(*number));
    return context.error ? std::nullopt : number;
}

std::optional<Piece> renderLink(QStringView text, qsizetype at, qsizetype base,
                                InlineContext& context) {
    const qsizetype end = findUnescaped(text, at + 2, u"]]");
    if (end < 0) {
        fail(context, base + at, QStringLiteral("the link is not closed with ]]"));
        return std::nullopt;
    }
    const QStringView inner = text.sliced(at + 2, end - at - 2);
    const qsizetype bar = findUnescaped(inner, 0, u"|");
    const std::optional<int> number =
        linkTarget((bar < 0 ? inner : inner.first(bar)).trimmed(), base + at, context);
    if (!number)
        return std::nullopt;
    const QStringView label = bar < 0 ? QStringView() : inner.sliced(bar + 1).trimmed();
    if (bar >= 0 && label.isEmpty()) {
        fail(context, base + at, QStringLiteral("the link to topic %1 has no text").arg(*number));
        return std::nullopt;
    }
    const QString labelHtml =
        bar < 0 ? context.titles.value(*number).toHtmlEscaped() : escapedText(label);
    return Piece{
        QStringLiteral("<a href=\"%1:%2\">%3</a>").arg(TopicScheme).arg(*number).arg(labelHtml),
        end + 2 - at};
}

// Bold or italic; an opening marker without a closing one stays as it is written.
Piece renderEmphasis(QStringView text, qsizetype at, qsizetype base, QStringView marker,
                     QLatin1String tag, InlineContext& context) {
    const qsizetype start = at + marker.size();
    const qsizetype end = findUnescaped(text, start, marker);
    if (end <= start)
        return Piece{marker.toString().toHtmlEscaped(), marker.size()};
    const QString inner = renderInline(text.sliced(start, end - start), base + start, context);
    return Piece{QStringLiteral("<%1>%2</%1>").arg(tag, inner), end + marker.size() - at};
}

Piece renderCode(QStringView text, qsizetype at) {
    const qsizetype end = findUnescaped(text, at + 1, u"`");
    if (end <= at + 1)
        return Piece{QStringLiteral("`"), 1};
    const QString inner = escapedText(text.sliced(at + 1, end - at - 1));
    return Piece{QStringLiteral("<code>%1</code>").arg(inner), end + 1 - at};
}

// The markup construct that starts at `at`, or nothing when the character there is text.
std::optional<Piece> renderConstruct(QStringView text, qsizetype at, qsizetype base,
                                     InlineContext& context) {
    const QStringView rest = text.sliced(at);
    if (rest.startsWith(u"[["))
        return renderLink(text, at, base, context);
    if (rest.startsWith(u"**"))
        return renderEmphasis(text, at, base, u"**", QLatin1String("b"), context);
    if (rest.startsWith(u"''"))
        return renderEmphasis(text, at, base, u"''", QLatin1String("i"), context);
    if (rest.startsWith(u'`'))
        return renderCode(text, at);
    return std::nullopt;
}

// `base` is the offset of `text` in its block, so that errors can name their line.
QString renderInline(QStringView text, qsizetype base, InlineContext& context) {
    QString html;
    qsizetype i = 0;
    while (i < text.size() && !context.error) {
        if (text[i] == u'\\') {
            const qsizetype length = std::min<qsizetype>(2, text.size() - i);
            html += escapedText(text.sliced(i, length));
            i += length;
        } else if (std::optional<Piece> piece = renderConstruct(text, i, base, context)) {
            html += piece->html;
            i += piece->length;
        } else {
            html += QString(text[i]).toHtmlEscaped();
            ++i;
        }
    }
    return html;
}

// ---- Blocks ---------------------------------------------------------------------------

struct SourceLine {
    int number = 0;
    QString text;
};

// The text of one block, with the source line at which each joined line starts.
struct Span {
    QString text;
    std::vector<std::pair<qsizetype, int>> lineStarts;
};

void appendTo(Span& span, QStringView text, int line) {
    if (!span.text.isEmpty())
        span.text += u' ';
    span.lineStarts.emplace_back(span.text.size(), line);
    span.text += text;
}

Span spanOf(QStringView text, int line) {
    Span span;
    appendTo(span, text, line);
    return span;
}

int lineAt(const Span& span, qsizetype offset) {
    int line = span.lineStarts.front().second;
    for (const auto& [start, number] : span.lineStarts)
        if (start <= offset)
            line = number;
    return line;
}

enum class BlockKind { None, Paragraph, Bullets, Numbers, Table };

struct BodyState {
    const TitleMap& titles;
    QString html;
    BlockKind kind = BlockKind::None;
    std::vector<Span> items; // the paragraph, the list items or the table rows
    std::optional<HelpParseError> error;
};

QString inlineHtml(BodyState& state, const Span& span) {
    InlineContext context{state.titles, std::nullopt};
    QString html = renderInline(span.text, 0, context);
    if (context.error && !state.error)
        state.error = HelpParseError{lineAt(span, context.error->offset), context.error->message};
    return html;
}

// The position just after the closing marker, or -1 when there is none.
qsizetype endAfter(QStringView text, qsizetype from, QStringView marker) {
    const qsizetype end = findUnescaped(text, from, marker);
    return end < 0 ? -1 : end + marker.size();
}

// The cells of a table row (without its first '|'); a '|' inside a link, a code span or
// after a backslash belongs to the cell.
std::vector<QStringView> tableCells(QStringView row) {
    std::vector<QStringView> cells;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < row.size()) {
        const QStringView rest = row.sliced(i);
        qsizetype skipTo = -1;
        if (rest.startsWith(u'\\'))
            skipTo = i + 2;
        else if (rest.startsWith(u"[["))
            skipTo = endAfter(row, i + 2, u"]]");
        else if (rest.startsWith(u'`'))
            skipTo = endAfter(row, i + 1, u"`");
        if (skipTo > i) {
            i = skipTo;
            continue;
        }
        if (rest.startsWith(u'|')) {
            cells.push_back(row.sliced(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    const QStringView last = row.sliced(std::min(start, row.size()));
    if (!last.trimmed().isEmpty())
        cells.push_back(last);
    return cells;
}

QString tableRowHtml(BodyState& state, const Span& row) {
    QString html = QStringLiteral("<tr>");
    const int line = row.lineStarts.front().second;
    for (QStringView cell : tableCells(row.text)) {
        cell = cell.trimmed();
        const bool header = cell.startsWith(u'=');
        const QStringView content = header ? cell.sliced(1).trimmed() : cell;
        const QLatin1String tag(header ? "th" : "td");
        html += QStringLiteral("<%1>%2</%1>").arg(tag, inlineHtml(state, spanOf(content, line)));
    }
    return html + QStringLiteral("</tr>\n");
}

QString itemsHtml(BodyState& state, QLatin1String listTag) {
    QString html = QStringLiteral("<%1>\n").arg(listTag);
    for (const Span& item : state.items)
        html += QStringLiteral("<li>%1</li>\n").arg(inlineHtml(state, item));
    return html + QStringLiteral("</%1>\n").arg(listTag);
}

QString tableHtml(BodyState& state) {
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n");
    for (const Span& row : state.items)
        html += tableRowHtml(state, row);
    return html + QStringLiteral("</table>\n");
}

void flush(BodyState& state) {
    switch (state.kind) {
    case BlockKind::Paragraph:
        state.html += QStringLiteral("<p>%1</p>\n").arg(inlineHtml(state, state.items.front()));
        break;
    case BlockKind::Bullets:
        state.html += itemsHtml(state, QLatin1String("ul"));
        break;
    case BlockKind::Numbers:
        state.html += itemsHtml(state, QLatin1String("ol"));
        break;
    case BlockKind::Table:
        state.html += tableHtml(state);
        break;
    case BlockKind::None:
        break;
    }
    state.kind = BlockKind::None;
    state.items.clear();
}

void addHeading(BodyState& state, QLatin1String tag, QStringView text, int line) {
    flush(state);
    state.html +=
        QStringLiteral("<%1>%2</%1>\n").arg(tag, inlineHtml(state, spanOf(text.trimmed(), line)));
}

// A new list item, table row or paragraph: a block of the kind is started when needed.
void addItem(BodyState& state, BlockKind kind, QStringView text, int line) {
    if (state.kind != kind) {
        flush(state);
        state.kind = kind;
    }
    state.items.push_back(spanOf(text, line));
}

void addLine(BodyState& state, const SourceLine& line) {
    const QString& text = line.text;
    const bool inList = state.kind == BlockKind::Bullets || state.kind == BlockKind::Numbers;
    if (text.trimmed().isEmpty())
        flush(state);
    else if (text.startsWith(u"== "))
        addHeading(state, QLatin1String("h3"), QStringView(text).sliced(3), line.number);
    else if (text.startsWith(u"= "))
        addHeading(state, QLatin1String("h2"), QStringView(text).sliced(2), line.number);
    else if (text.startsWith(u"* "))
        addItem(state, BlockKind::Bullets, QStringView(text).sliced(2).trimmed(), line.number);
    else if (text.startsWith(u"# "))
        addItem(state, BlockKind::Numbers, QStringView(text).sliced(2).trimmed(), line.number);
    else if (text.startsWith(u'|'))
        addItem(state, BlockKind::Table, QStringView(text).sliced(1), line.number);
    else if (inList && text.front().isSpace())
        appendTo(state.items.back(), QStringView(text).trimmed(), line.number);
    else if (state.kind == BlockKind::Paragraph)
        appendTo(state.items.back(), QStringView(text).trimmed(), line.number);
    else
        addItem(state, BlockKind::Paragraph, QStringView(text).trimmed(), line.number);
}

std::variant<QString, HelpParseError> renderBody(const std::vector<SourceLine>& lines,
                                                 const TitleMap& titles) {
    BodyState state{titles, QString(), BlockKind::None, {}, std::nullopt};
    for (const SourceLine& line : lines) {
        addLine(state, line);
        if (state.error)
            return *state.error;
    }
    flush(state);
    if (state.error)
        return *state.error;
    return state.html;
}

// ---- Topics and directives ----------------------------------------------------------

struct RawTopic {
    HelpTopic topic;
    bool hasTitle = false;
    bool bodyStarted = false;
    std::vector<SourceLine> body;
};

struct Reader {
    std::vector<RawTopic> topics;
    QSet<int> numbers;
    std::optional<HelpParseError> error;
};

void fail(Reader& reader, int line, const QString& message) {
    if (!reader.error)
        reader.error = HelpParseError{line, message};
}

std::optional<HelpParseError> checkHeader(const QString& line) {
    const QStringList words = line.simplified().split(u' ');
    if (words.size() == 2 && words[0] == HeaderName && words[1] != FormatVersion)
        return HelpParseError{1, QStringLiteral("help format version %1 is not supported (only %2)")
                                     .arg(words[1], FormatVersion)};
    if (words.size() != 2 || words[0] != HeaderName)
        return HelpParseError{1, QStringLiteral("the file does not begin with the line \"%1 %2\"")
                                     .arg(HeaderName, FormatVersion)};
    return std::nullopt;
}

void requireTitle(Reader& reader) {
    if (!reader.topics.empty() && !reader.topics.back().hasTitle)
        fail(
            reader, reader.topics.back().topic.line,
            QStringLiteral("topic %1 has no @title").arg(reader.topics.back().topic.contextNumber));
}

void startTopic(Reader& reader, int line, const QString& argument) {
    requireTitle(reader);
    const std::optional<int> number = contextNumberFrom(argument);
    if (!number)
        return fail(
            reader, line,
            QStringLiteral("\"%1\" is not a context number (1 to 999999999)").arg(argument));
    if (reader.numbers.contains(*number))
        return fail(reader, line, QStringLiteral("context number %1 is used twice").arg(*number));
    reader.numbers.insert(*number);
    RawTopic topic;
    topic.topic.contextNumber = *number;
    topic.topic.line = line;
    reader.topics.push_back(std::move(topic));
}

// The topic that @title or @keywords belongs to, or null after reporting why there is none.
RawTopic* headerTopic(Reader& reader, int line, const QString& directive) {
    if (reader.topics.empty()) {
        fail(reader, line, QStringLiteral("%1 before the first @topic").arg(directive));
        return nullptr;
    }
    RawTopic& topic = reader.topics.back();
    if (topic.bodyStarted) {
        fail(reader, line, QStringLiteral("%1 after the topic's text has begun").arg(directive));
        return nullptr;
    }
    return &topic;
}

void setTitle(Reader& reader, int line, const QString& argument) {
    RawTopic* topic = headerTopic(reader, line, QStringLiteral("@title"));
    if (!topic)
        return;
    if (topic->hasTitle)
        return fail(reader, line, QStringLiteral("the topic already has a title"));
    if (argument.isEmpty())
        return fail(reader, line, QStringLiteral("the title is empty"));
    topic->topic.title = argument;
    topic->hasTitle = true;
}

void addKeywords(Reader& reader, int line, const QString& argument) {
    RawTopic* topic = headerTopic(reader, line, QStringLiteral("@keywords"));
    if (!topic)
        return;
    for (const QString& word : argument.split(u';')) {
        const QString keyword = word.simplified();
        if (!keyword.isEmpty() && !topic->topic.keywords.contains(keyword, Qt::CaseInsensitive))
            topic->topic.keywords.append(keyword);
    }
}

void readDirective(Reader& reader, int line, const QString& text) {
    const auto space = std::find_if(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
    const qsizetype nameLength = space - text.begin();
    const QString name = text.left(nameLength);
    const QString argument = text.mid(nameLength).trimmed();
    if (name == u"@topic")
        startTopic(reader, line, argument);
    else if (name == u"@title")
        setTitle(reader, line, argument);
    else if (name == u"@keywords")
        addKeywords(reader, line, argument);
    else
        fail(reader, line, QStringLiteral("unknown directive \"%1\"").arg(name));
}

void readBodyLine(Reader& reader, int line, const QString& text) {
    const bool blank = text.trimmed().isEmpty();
    if (reader.topics.empty()) {
        if (!blank)
            fail(reader, line, QStringLiteral("text before the first @topic"));
        return;
    }
    RawTopic& topic = reader.topics.back();
    topic.bodyStarted = topic.bodyStarted || !blank;
    topic.body.push_back(SourceLine{line, text});
}

void readLine(Reader& reader, int line, const QString& text) {
    if (text.startsWith(u"@@"))
        readBodyLine(reader, line, text.mid(1));
    else if (text.startsWith(u"@#"))
        return;
    else if (text.startsWith(u'@'))
        readDirective(reader, line, text);
    else
        readBodyLine(reader, line, text);
}

QStringList splitLines(const QString& input) {
    QString text = input;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

std::variant<std::vector<HelpTopic>, HelpParseError> readTopics(const QStringList& lines) {
    if (std::optional<HelpParseError> error = checkHeader(lines.front()))
        return *error;
    Reader reader;
    for (qsizetype i = 1; i < lines.size() && !reader.error; ++i)
        readLine(reader, static_cast<int>(i + 1), lines[i]);
    requireTitle(reader);
    if (reader.topics.empty())
        fail(reader, static_cast<int>(lines.size()), QStringLiteral("the file holds no topics"));
    if (reader.error)
        return *reader.error;

    TitleMap titles;
    for (const RawTopic& raw : reader.topics)
        titles.insert(raw.topic.contextNumber, raw.topic.title);
    std::vector<HelpTopic> topics;
    for (RawTopic& raw : reader.topics) {
        std::variant<QString, HelpParseError> body = renderBody(raw.body, titles);
        if (const auto* error = std::get_if<HelpParseError>(&body))
            return *error;
        raw.topic.bodyHtml = std::get<QString>(std::move(body));
        topics.push_back(std::move(raw.topic));
    }
    return topics;
}

// The line of the first byte sequence that is not UTF-8.
int firstBadUtf8Line(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        [[maybe_unused]] const QString text = decoder(lines[i]);
        if (decoder.hasError())
            return static_cast<int>(i + 1);
    }
    return 0;
}

} // namespace

QString HelpParseError::text() const {
    return line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(message) : message;
}

HelpParseResult HelpFile::parse(const QString& text) {
    std::variant<std::vector<HelpTopic>, HelpParseError> read = readTopics(splitLines(text));
    if (const auto* error = std::get_if<HelpParseError>(&read))
        return failure(*error);
    return HelpParseResult{HelpFile(std::get<std::vector<HelpTopic>>(std::move(read))), {}};
}

HelpParseResult HelpFile::parse(const QByteArray& utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(utf8);
    if (decoder.hasError())
        return failure(
            HelpParseError{firstBadUtf8Line(utf8), QStringLiteral("the text is not valid UTF-8")});
    return parse(text);
}

HelpParseResult HelpFile::load(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return failure(HelpParseError{0, QStringLiteral("%1 was not found").arg(path)});
    if (!file.open(QIODevice::ReadOnly))
        return failure(HelpParseError{
            0, QStringLiteral("%1 cannot be opened: %2").arg(path, file.errorString())});
    return parse(file.readAll());
}

const HelpTopic* HelpFile::topic(int contextNumber) const {
    const auto found = std::find_if(topics_.begin(), topics_.end(), [&](const HelpTopic& topic) {
        return topic.contextNumber == contextNumber;
    });
    return found == topics_.end() ? nullptr : &*found;
}

QStringList HelpFile::keywords(const QString& prefix) const {
    const QString start = prefix.trimmed();
    QStringList found;
    QSet<QString> folded;
    for (const HelpTopic& topic : topics_)
        for (const QString& keyword : topic.keywords)
            if (keyword.startsWith(start, Qt::CaseInsensitive) &&
                !folded.contains(keyword.toCaseFolded())) {
                folded.insert(keyword.toCaseFolded());
                found.append(keyword);
            }
    std::stable_sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return found;
}

std::vector<int> HelpFile::topicsForKeyword(const QString& keyword) const {
    std::vector<int> numbers;
    const QString wanted = keyword.trimmed();
    for (const HelpTopic& topic : topics_)
        if (topic.keywords.contains(wanted, Qt::CaseInsensitive))
            numbers.push_back(topic.contextNumber);
    return numbers;
}

QString HelpFile::pageHtml(const HelpTopic& topic) {
    return QStringLiteral("<h1>%1</h1>\n%2").arg(topic.title.toHtmlEscaped(), topic.bodyHtml);
}

QUrl HelpFile::topicUrl(int contextNumber) {
    return QUrl(QStringLiteral("%1:%2").arg(TopicScheme).arg(contextNumber));
}

std::optional<int> HelpFile::contextNumberOf(const QUrl& url) {
    if (url.scheme() != TopicScheme)
        return std::nullopt;
    return contextNumberFrom(url.path());
}

} // namespace qx
