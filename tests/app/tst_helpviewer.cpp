#include "app/helpfile.h"
#include "app/helpviewer.h"
#include "document/functioncatalogue.h"
#include "document/spritekinds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QtTest>

using qx::HelpFile;
using qx::HelpParseResult;
using qx::HelpViewer;

namespace {

// A help file of three topics around the given body of topic 1.
QString helpText(const QString& firstBody) {
    return QStringLiteral("QXRK-HELP 1\n"
                          "@topic 1\n@title Contents\n@keywords contents\n%1\n"
                          "@topic 2\n@title Second & last\n@keywords Save; saving maps\n"
                          "Two.\n"
                          "@topic 58\n@title Technical Support\n@keywords support; SAVE\n"
                          "Report it.\n")
        .arg(firstBody);
}

QString realHelpPath() {
    const QString sourceDir = qEnvironmentVariable("QX_SOURCE_DIR");
    return sourceDir.isEmpty()
               ? QString()
               : QDir(sourceDir).filePath(QStringLiteral("resources/help/QXRK.HLP"));
}

HelpParseResult loadRealHelp() {
    const QString path = realHelpPath();
    if (path.isEmpty())
        return HelpParseResult{std::nullopt, {0, QStringLiteral("QX_SOURCE_DIR is not set")}};
    return HelpFile::load(path);
}

template <typename T> T* child(const HelpViewer& viewer, const char* name) {
    T* widget = viewer.findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("the help viewer has no %s", name);
    return widget;
}

QString pageText(const HelpViewer& viewer) {
    return child<QTextBrowser>(viewer, "txtTopic")->toPlainText();
}

QStringList itemTexts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// Every tag the renderer may write. Anything else in its output came from the text.
const QRegularExpression AllowedTag(QStringLiteral(
    R"(^</?(p|b|i|code|ul|ol|li|h2|h3|tr|th|td|table)>$|^<a href="topic:\d+">$|^</a>$|)"
    R"(^<table border="1" cellspacing="0" cellpadding="4">$)"));

} // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT

private slots:
    void parsesOrReportsTheLine_data();
    void parsesOrReportsTheLine();
    void reportsTheLineOfBadUtf8();
    void rendersMarkupAndEscapesText_data();
    void rendersMarkupAndEscapesText();
    void searchesKeywordsByPrefix();
    void realHelpFileHasTheTopicsTheMenusOpen();
    void realHelpFileCoversEveryFunctionAndSpriteKind();
    void viewerShowsTopicsAndFollowsLinks();
    void viewerSearchListsKeywords();
    void viewerSaysWhenTheFileIsMissing();
    void viewerSaysWhereTheFileIsBroken();
    void locatesTheFileBesideTheProgram();
};

void TestHelpViewer::parsesOrReportsTheLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorLine"); // 0: parses
    QTest::addColumn<QString>("errorPart");

    const QString good = QStringLiteral("QXRK-HELP 1\n@topic 1\n@title Contents\n");
    QTest::newRow("minimal") << good << 0 << QString();
    QTest::newRow("crlf, bom, comments, @@")
        << QStringLiteral("\xFEFFQXRK-HELP 1\r\n@# note\r\n\r\n@topic 1\r\n@title C\r\n@@home\r\n")
        << 0 << QString();
    QTest::newRow("empty") << QString() << 1 << "QXRK-HELP 1";
    QTest::newRow("no header") << QStringLiteral("@topic 1\n@title C\n") << 1 << "QXRK-HELP 1";
    QTest::newRow("other version")
        << QStringLiteral("QXRK-HELP 2\n@topic 1\n@title C\n") << 1 << "version 2";
    QTest::newRow("no topics") << QStringLiteral("QXRK-HELP 1\n@# nothing\n") << 3 << "no topics";
    QTest::newRow("text before topic")
        << QStringLiteral("QXRK-HELP 1\n\nHello\n@topic 1\n") << 3 << "before the first @topic";
    QTest::newRow("number not digits")
        << QStringLiteral("QXRK-HELP 1\n@topic +5\n@title C\n") << 2 << "not a context number";
    QTest::newRow("number zero") << QStringLiteral("QXRK-HELP 1\n@topic 0\n@title C\n") << 2
                                 << "not a context number";
    QTest::newRow("number twice") << good + QStringLiteral("@topic 1\n@title D\n") << 4
                                  << "used twice";
    QTest::newRow("no title") << QStringLiteral("QXRK-HELP 1\n@topic 1\nText\n@topic 2\n@title D\n")
                              << 2 << "no @title";
    QTest::newRow("no title at end") << good + QStringLiteral("@topic 7\n\n") << 4 << "topic 7";
    QTest::newRow("two titles") << good + QStringLiteral("@title Again\n") << 4 << "already";
    QTest::newRow("empty title") << QStringLiteral("QXRK-HELP 1\n@topic 1\n@title   \n") << 3
                                 << "empty";
    QTest::newRow("unknown directive")
        << good + QStringLiteral("@image x.png\n") << 4 << "\"@image\"";
    QTest::newRow("keywords after text")
        << good + QStringLiteral("Text\n@keywords late\n") << 5 << "after the topic's text";
    QTest::newRow("link to missing topic")
        << good + QStringLiteral("First line\nsee [[77|there]]\n") << 5 << "topic 77";
    QTest::newRow("link not closed") << good + QStringLiteral("= See [[1|x\n") << 4 << "not closed";
    QTest::newRow("link target not a number")
        << good + QStringLiteral("* [[abc|x]]\n") << 4 << "\"abc\"";
    QTest::newRow("link without text")
        << good + QStringLiteral("| a | [[1| ]] |\n") << 4 << "no text";
    QTest::newRow("escaped link is text") << good + QStringLiteral("\\[[77]]\n") << 0 << QString();
    QTest::newRow("link in code is text") << good + QStringLiteral("`[[77]]`\n") << 0 << QString();
}

void TestHelpViewer::parsesOrReportsTheLine() {
    QFETCH(QString, text);
    QFETCH(int, errorLine);
    QFETCH(QString, errorPart);

    const HelpParseResult result = HelpFile::parse(text);

    if (errorLine == 0) {
        QVERIFY2(result.ok(), qPrintable(result.error.text()));
        QCOMPARE(result.file->contents().contextNumber, 1);
    } else {
        QVERIFY(!result.ok());
        QCOMPARE(result.error.line, errorLine);
        QVERIFY2(result.error.message.contains(errorPart), qPrintable(result.error.message));
        QVERIFY(result.error.text().startsWith(QStringLiteral("line %1: ").arg(errorLine)));
    }
}

void TestHelpViewer::reportsTheLineOfBadUtf8() {
    const QByteArray bytes = "QXRK-HELP 1\n@topic 1\n@title Caf\xC3\xA9 \xFF\n";

    const HelpParseResult result = HelpFile::parse(bytes);

    QVERIFY(!result.ok());
    QCOMPARE(result.error.line, 3);
    QVERIFY(result.error.message.contains(QStringLiteral("UTF-8")));
    QVERIFY(HelpFile::parse(QByteArray("QXRK-HELP 1\n@topic 1\n@title Caf\xC3\xA9\n")).ok());
}

void TestHelpViewer::rendersMarkupAndEscapesText_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bold, italic") << "**Save** and ''Open''"
                                  << "<b>Save</b> and <i>Open</i>";
    QTest::newRow("nested") << "**a ''b'' c**"
                            << "<b>a <i>b</i> c</b>";
    QTest::newRow("code") << "`QXRKMAP0.qxm`"
                          << "<code>QXRKMAP0.qxm</code>";
    QTest::newRow("code keeps markup") << "`**<b>**`"
                                       << "<code>**&lt;b&gt;**</code>";
    QTest::newRow("script tag") << "<script>alert(1)</script>"
                                << "&lt;script&gt;alert(1)&lt;/script&gt;";
    QTest::newRow("entities") << "a & b \"q\" &amp;"
                              << "a &amp; b &quot;q&quot; &amp;amp;";
    QTest::newRow("html in bold") << "**<i>x</i>**"
                                  << "<b>&lt;i&gt;x&lt;/i&gt;</b>";
    QTest::newRow("caption with <>") << "Don't copy if shape <> empty"
                                     << "Don't copy if shape &lt;&gt; empty";
    QTest::newRow("link") << "[[58|Technical Support]]"
                          << "<a href=\"topic:58\">Technical Support</a>";
    QTest::newRow("link label escaped") << "[[2|<b>go</b>]]"
                                        << "<a href=\"topic:2\">&lt;b&gt;go&lt;/b&gt;</a>";
    QTest::newRow("link shows title") << "[[2]]"
                                      << "<a href=\"topic:2\">Second &amp; last</a>";
    QTest::newRow("backslash escapes") << "\\*\\* not \\[[bold\\]] \\\\"
                                       << "** not [[bold]] \\";
    QTest::newRow("unclosed bold") << "**unclosed ''too"
                                   << "**unclosed ''too";
    QTest::newRow("apostrophe") << "the robot's path"
                                << "the robot's path";
    QTest::newRow("paragraph lines") << "line one\nline two\n\nnext"
                                     << "<p>line one line two</p>\n<p>next</p>";
    QTest::newRow("headings") << "= Head\n== Sub"
                              << "<h2>Head</h2>\n<h3>Sub</h3>";
    QTest::newRow("bullets") << "* one\n  more\n* two\nafter"
                             << "<ul>\n<li>one more</li>\n<li>two</li>\n</ul>\n<p>after</p>";
    QTest::newRow("numbers") << "# one\n# two"
                             << "<ol>\n<li>one</li>\n<li>two</li>\n</ol>";
    QTest::newRow("table") << "|= A |= B |\n| [[2|x]] | a \\| b"
                           << "<tr><th>A</th><th>B</th></tr>\n"
                              "<tr><td><a href=\"topic:2\">x</a></td><td>a | b</td></tr>";
    QTest::newRow("markers need their blank") << "*not a list\n=nor a heading"
                                              << "<p>*not a list =nor a heading</p>";
}

void TestHelpViewer::rendersMarkupAndEscapesText() {
    QFETCH(QString, markup);
    QFETCH(QString, expected);

    const HelpParseResult result = HelpFile::parse(helpText(markup));

    QVERIFY2(result.ok(), qPrintable(result.error.text()));
    const QString html = result.file->topic(1)->bodyHtml;
    QVERIFY2(html.contains(expected), qPrintable(html));
    const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (const QRegularExpressionMatch& match : tag.globalMatch(html))
        QVERIFY2(AllowedTag.match(match.captured()).hasMatch(), qPrintable(match.captured()));
}

void TestHelpViewer::searchesKeywordsByPrefix() {
    const HelpParseResult result = HelpFile::parse(helpText(QString()));
    QVERIFY(result.ok());
    const HelpFile& file = *result.file;

    QCOMPARE(file.keywords(QString()),
             QStringList({"contents", "Save", "saving maps", "support"})); // SAVE is a repeat
    QCOMPARE(file.keywords(QStringLiteral("  sA")), QStringList({"Save", "saving maps"}));
    QCOMPARE(file.keywords(QStringLiteral("saving maps and more")), QStringList());
    QCOMPARE(file.topicsForKeyword(QStringLiteral("save")), std::vector<int>({2, 58}));
    QCOMPARE(file.topicsForKeyword(QStringLiteral("sav")), std::vector<int>());
    QVERIFY(file.topic(3) == nullptr);
    QCOMPARE(file.topic(58)->title, QStringLiteral("Technical Support"));
    QCOMPARE(HelpFile::contextNumberOf(HelpFile::topicUrl(58)), std::optional<int>(58));
    QCOMPARE(HelpFile::contextNumberOf(QUrl(QStringLiteral("https://example.org/58"))),
             std::optional<int>());
}

void TestHelpViewer::realHelpFileHasTheTopicsTheMenusOpen() {
    const HelpParseResult result = loadRealHelp();
    QVERIFY2(result.ok(), qPrintable(result.error.text()));
    const HelpFile& file = *result.file;

    QCOMPARE(file.contents().contextNumber, 1);
    QCOMPARE(file.topic(58)->title, QStringLiteral("Technical Support"));
    QCOMPARE(file.topic(59)->title, QStringLiteral("Testing and Submitting Maps"));
    QVERIFY(file.topic(58)->bodyHtml.contains(QStringLiteral("Version 1.1 Release 0")));
    for (const qx::HelpTopic& topic : file.topics()) {
        QVERIFY2(!topic.keywords.isEmpty(), qPrintable(topic.title));
        const QString link = QStringLiteral("href=\"topic:%1\"").arg(topic.contextNumber);
        QVERIFY2(topic.contextNumber == 1 || file.contents().bodyHtml.contains(link),
                 qPrintable(QStringLiteral("the contents do not link to ") + topic.title));
    }
    QVERIFY(!file.keywords(QString()).isEmpty());
    QVERIFY(!file.topicsForKeyword(QStringLiteral("legal information")).empty());
}

void TestHelpViewer::realHelpFileCoversEveryFunctionAndSpriteKind() {
    const HelpParseResult result = loadRealHelp();
    QVERIFY2(result.ok(), qPrintable(result.error.text()));
    QStringList titles;
    QString allText;
    for (const qx::HelpTopic& topic : result.file->topics()) {
        titles.append(topic.title);
        allText += topic.bodyHtml;
    }

    // Every function of the catalogue has a topic, and every sprite kind is described.
    for (const std::string_view name : qx::FunctionNames) {
        const QString title = QString::fromUtf8(name.data(), qsizetype(name.size()));
        QVERIFY2(titles.contains(title), qPrintable(QStringLiteral("no topic for ") + title));
    }
    for (const std::string_view name : qx::SpriteKindNames) {
        const QString kind = QString::fromUtf8(name.data(), qsizetype(name.size()));
        QVERIFY2(allText.contains(kind), qPrintable(QStringLiteral("no help on ") + kind));
    }
}

void TestHelpViewer::viewerShowsTopicsAndFollowsLinks() {
    HelpViewer viewer(realHelpPath());
    QVERIFY(viewer.isLoaded());
    QCOMPARE(viewer.objectName(), QStringLiteral("frmHelp"));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Quarrix PC Map Editor Help"));
    auto* back = child<QPushButton>(viewer, "cmdBack");
    auto* forward = child<QPushButton>(viewer, "cmdForward");

    viewer.showContents();
    QVERIFY(viewer.isVisible());
    QVERIFY(pageText(viewer).startsWith(QStringLiteral("Contents")));
    QVERIFY(viewer.showTopic(58));
    QVERIFY(pageText(viewer).startsWith(QStringLiteral("Technical Support")));
    QCOMPARE(child<QListWidget>(viewer, "lstContents")->currentItem()->text(),
             QStringLiteral("Technical Support"));

    emit child<QTextBrowser>(viewer, "txtTopic")->anchorClicked(HelpFile::topicUrl(59));
    QVERIFY(pageText(viewer).startsWith(QStringLiteral("Testing and Submitting Maps")));

    QVERIFY(!viewer.showTopic(4242));
    QVERIFY(pageText(viewer).contains(QStringLiteral("4242")));
    QVERIFY(back->isEnabled());
    back->click(); // from the message back to the topic it covered
    QVERIFY(pageText(viewer).startsWith(QStringLiteral("Testing and Submitting Maps")));
    back->click();
    QVERIFY(pageText(viewer).startsWith(QStringLiteral("Technical Support")));
    QVERIFY(forward->isEnabled());
    forward->click();
    QVERIFY(pageText(viewer).startsWith(QStringLiteral("Testing and Submitting Maps")));
    QVERIFY(!forward->isEnabled());
}

void TestHelpViewer::viewerSearchListsKeywords() {
    const HelpParseResult file = loadRealHelp();
    QVERIFY2(file.ok(), qPrintable(file.error.text()));
    HelpViewer viewer(realHelpPath());
    auto* keywords = child<QListWidget>(viewer, "lstKeywords");
    auto* topics = child<QListWidget>(viewer, "lstTopics");

    viewer.showSearch(QString());
    QCOMPARE(child<QTabWidget>(viewer, "tabsHelp")->currentIndex(), 1);
    QCOMPARE(itemTexts(keywords), file.file->keywords(QString()));
    QVERIFY(topics->count() > 0);
    QVERIFY(!pageText(viewer).isEmpty());

    viewer.showSearch(QStringLiteral("SAV"));
    QCOMPARE(child<QLineEdit>(viewer, "txtKeyword")->text(), QStringLiteral("SAV"));
    QVERIFY(keywords->count() > 0);
    for (const QString& keyword : itemTexts(keywords))
        QVERIFY2(keyword.startsWith(QStringLiteral("sav"), Qt::CaseInsensitive),
                 qPrintable(keyword));

    QListWidgetItem* first = topics->item(0);
    emit topics->itemActivated(first);
    QVERIFY(pageText(viewer).startsWith(first->text()));

    child<QLineEdit>(viewer, "txtKeyword")->setText(QStringLiteral("no such keyword at all"));
    QCOMPARE(keywords->count(), 0);
    QCOMPARE(topics->count(), 0);
}

void TestHelpViewer::viewerSaysWhenTheFileIsMissing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("QXRK.HLP"));

    HelpViewer viewer(missing);

    QVERIFY(!viewer.isLoaded());
    QVERIFY(
        pageText(viewer).contains(QStringLiteral("The help file QXRK.HLP could not be found.")));
    QVERIFY(pageText(viewer).contains(QDir::toNativeSeparators(missing)));
    QVERIFY(!viewer.showTopic(58));
    QVERIFY(pageText(viewer).contains(QStringLiteral("could not be found")));
    viewer.showContents();
    viewer.showSearch(QString());
    QCOMPARE(child<QListWidget>(viewer, "lstKeywords")->count(), 0);
    QCOMPARE(child<QListWidget>(viewer, "lstContents")->count(), 0);

    // An empty path is what the search gives when the file is nowhere: it names QXRK.HLP.
    HelpViewer unnamed{QString()};
    if (HelpViewer::locateHelpFile(QStringLiteral("QXRK.HLP")).isEmpty())
        QVERIFY(pageText(unnamed).contains(
            QStringLiteral("The help file QXRK.HLP could not be found.")));
    else
        QVERIFY(unnamed.isLoaded());

    HelpViewer byName(QStringLiteral("NOSUCH.HLP")); // looked for beside the program
    QVERIFY(!byName.isLoaded());
    QVERIFY(
        pageText(byName).contains(QStringLiteral("The help file NOSUCH.HLP could not be found.")));
    QVERIFY(pageText(byName).contains(QDir::toNativeSeparators(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("NOSUCH.HLP")))));
}

void TestHelpViewer::viewerSaysWhereTheFileIsBroken() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("QXRK.HLP"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("QXRK-HELP 1\n@topic 1\n@titel Contents\n");
    file.close();

    HelpViewer viewer(path);

    QVERIFY(!viewer.isLoaded());
    QVERIFY2(pageText(viewer).contains(QStringLiteral("line 3: unknown directive \"@titel\"")),
             qPrintable(pageText(viewer)));
    QVERIFY(!viewer.showTopic(1));
}

void TestHelpViewer::locatesTheFileBesideTheProgram() {
    QTemporaryFile file(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/tst_helpviewer_XXXXXX.HLP"));
    QVERIFY(file.open());
    const QString name = QFileInfo(file.fileName()).fileName();

    QCOMPARE(QFileInfo(HelpViewer::locateHelpFile(name)).canonicalFilePath(),
             QFileInfo(file.fileName()).canonicalFilePath());
    QCOMPARE(HelpViewer::locateHelpFile(QStringLiteral("tst_helpviewer_none.HLP")), QString());
    QCOMPARE(HelpViewer::locateHelpFile(QString()), QString());
}

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
