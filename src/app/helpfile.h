#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <utility>
#include <vector>

namespace qx {

// One topic of the help file. The body is rendered to HTML when the file is parsed, so a
// file that parses has no broken links and the viewer never meets a markup error.
struct HelpTopic {
    int contextNumber = 0;
    QString title;
    QStringList keywords;
    QString bodyHtml;
    int line = 0; // the line of the topic's @topic directive
};

struct HelpParseError {
    int line = 0; // from 1; 0 when the error concerns the file as a whole
    QString message;

    // "line 12: unknown directive "@foo"", or the message alone when there is no line.
    QString text() const;
};

struct HelpParseResult;

// The help file QXRK.HLP in the format of docs/helpformat.md: parsing, look-up by context
// number, keyword search and the HTML of a topic. Errors are returned, never thrown.
class HelpFile {
public:
    static HelpParseResult parse(const QString& text);
    static HelpParseResult parse(const QByteArray& utf8);
    static HelpParseResult load(const QString& path);

    const std::vector<HelpTopic>& topics() const { return topics_; }
    // The first topic of the file; a parsed file always has one.
    const HelpTopic& contents() const { return topics_.front(); }
    // Null when no topic has the number.
    const HelpTopic* topic(int contextNumber) const;

    // Every keyword that begins with the prefix, ignoring case and the prefix's outer
    // blanks; each keyword once (in its first spelling), sorted without regard to case.
    // An empty prefix gives every keyword.
    QStringList keywords(const QString& prefix) const;
    // The context numbers of the topics carrying the keyword (ignoring case), in file order.
    std::vector<int> topicsForKeyword(const QString& keyword) const;

    // The whole page of a topic: its title as a heading, then its body.
    static QString pageHtml(const HelpTopic& topic);
    // Links between topics use the URL "topic:N".
    static QUrl topicUrl(int contextNumber);
    static std::optional<int> contextNumberOf(const QUrl& url);

private:
    explicit HelpFile(std::vector<HelpTopic> topics) : topics_(std::move(topics)) {}

    std::vector<HelpTopic> topics_;
};

struct HelpParseResult {
    std::optional<HelpFile> file; // empty when parsing failed
    HelpParseError error;         // set when file is empty

    bool ok() const { return file.has_value(); }
};

} // namespace qx
