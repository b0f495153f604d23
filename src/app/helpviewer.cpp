#include "app/helpviewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace qx {
namespace {

constexpr int ContextRole = Qt::UserRole;
// The program's help file, looked for when the caller's search came back empty.
constexpr QLatin1String DefaultHelpFileName("QXRK.HLP");

const QString PageStyle =
    QStringLiteral("h1 { font-size: x-large; } h2 { font-size: large; } "
                   "h3 { font-size: medium; } code { font-family: monospace; }");

bool isBareFileName(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).fileName() == path;
}

QString pageHeading(const QString& heading) {
    return QStringLiteral("<h1>%1</h1>\n").arg(heading.toHtmlEscaped());
}

QString paragraph(const QString& text) {
    return QStringLiteral("<p>%1</p>\n").arg(text.toHtmlEscaped());
}

QString bulletList(const QStringList& items) {
    QString html = QStringLiteral("<ul>\n");
    for (const QString& item : items)
        html += QStringLiteral("<li>%1</li>\n").arg(item.toHtmlEscaped());
    return html + QStringLiteral("</ul>\n");
}

QString noTopicPage(int contextNumber) {
    return pageHeading(QStringLiteral("Topic not found")) +
           paragraph(QStringLiteral("There is no help topic with the context number %1.")
                         .arg(contextNumber)) +
           paragraph(QStringLiteral("Choose Contents to see the topics of this help file."));
}

void addTopicItem(QListWidget* list, const HelpTopic& topic) {
    list->addItem(topic.title);
    QListWidgetItem* item = list->item(list->count() - 1);
    item->setData(ContextRole, topic.contextNumber);
    item->setToolTip(topic.title); // long titles do not fit the narrow pane
}

int contextNumberOf(const QListWidgetItem* item) {
    return item->data(ContextRole).toInt();
}

} // namespace

HelpViewer::HelpViewer(QString helpFilePath, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Quarrix PC Map Editor Help"));
    buildUi();
    load(helpFilePath);
    fillContents();
    fillKeywords(QString());
    if (!file_)
        displayMessage(problemPage_);
    updateButtons();
}

void HelpViewer::showContents() {
    bringToFront();
    tabs_->setCurrentWidget(contentsTab_);
    if (!file_)
        return displayMessage(problemPage_);
    navigateTo(file_->contents());
}

void HelpViewer::showSearch(const QString& keyword) {
    bringToFront();
    tabs_->setCurrentWidget(searchTab_);
    {
        const QSignalBlocker blocker(keywordEdit_);
        keywordEdit_->setText(keyword);
    }
    fillKeywords(keyword);
    keywordEdit_->setFocus();
    keywordEdit_->selectAll();
    if (!file_)
        displayMessage(problemPage_);
    else if (historyIndex_ < 0 && !showingMessage_)
        navigateTo(file_->contents()); // an empty page beside the search would look broken
}

bool HelpViewer::showTopic(int contextNumber) {
    bringToFront();
    if (!file_) {
        displayMessage(problemPage_);
        return false;
    }
    const HelpTopic* topic = file_->topic(contextNumber);
    if (!topic) {
        displayMessage(noTopicPage(contextNumber));
        return false;
    }
    navigateTo(*topic);
    return true;
}

QString HelpViewer::locateHelpFile(const QString& fileName) {
    if (fileName.isEmpty())
        return {};
    for (const QString& path : candidatePaths(fileName))
        if (QFileInfo(path).isFile())
            return path;
    return {};
}

QStringList HelpViewer::candidatePaths(const QString& fileName) {
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {
        QDir::cleanPath(programDir.filePath(fileName)),
        QDir::cleanPath(programDir.filePath(QStringLiteral(QX_DATA_DIR_RELATIVE "/") + fileName))};
}

void HelpViewer::buildUi() {
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    tabs_ = new QTabWidget(splitter);
    tabs_->setObjectName(QStringLiteral("tabsHelp"));
    contentsTab_ = buildContentsTab();
    searchTab_ = buildSearchTab();
    tabs_->addTab(contentsTab_, QStringLiteral("Contents"));
    tabs_->addTab(searchTab_, QStringLiteral("Search"));

    browser_ = new QTextBrowser(splitter);
    browser_->setObjectName(QStringLiteral("txtTopic"));
    // Links are topic numbers, which the viewer follows itself; nothing is fetched.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->document()->setDefaultStyleSheet(PageStyle);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::openLink);

    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 600});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildButtonRow());
    layout->addWidget(splitter, 1);
    resize(920, 640);
}

QWidget* HelpViewer::buildContentsTab() {
    auto* tab = new QWidget(tabs_);
    contentsList_ = new QListWidget(tab);
    contentsList_->setObjectName(QStringLiteral("lstContents"));
    const auto open = [this](QListWidgetItem* item) { showTopic(contextNumberOf(item)); };
    connect(contentsList_, &QListWidget::itemClicked, this, open);
    connect(contentsList_, &QListWidget::itemActivated, this, open);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(contentsList_);
    return tab;
}

QWidget* HelpViewer::buildSearchTab() {
    auto* tab = new QWidget(tabs_);
    auto* keywordLabel = new QLabel(QStringLiteral("&Type the first letters of a keyword:"), tab);
    keywordEdit_ = new QLineEdit(tab);
    keywordEdit_->setObjectName(QStringLiteral("txtKeyword"));
    keywordLabel->setBuddy(keywordEdit_);
    keywordList_ = new QListWidget(tab);
    keywordList_->setObjectName(QStringLiteral("lstKeywords"));
    auto* topicsLabel = new QLabel(QStringLiteral("Topics with this &keyword:"), tab);
    topicList_ = new QListWidget(tab);
    topicList_->setObjectName(QStringLiteral("lstTopics"));
    topicsLabel->setBuddy(topicList_);

    connect(keywordEdit_, &QLineEdit::textChanged, this, &HelpViewer::fillKeywords);
    connect(keywordEdit_, &QLineEdit::returnPressed, this, &HelpViewer::showFirstTopicOfKeyword);
    connect(keywordList_, &QListWidget::currentRowChanged, this, [this] { fillTopicsOfKeyword(); });
    connect(keywordList_, &QListWidget::itemActivated, this, [this] { showFirstTopicOfKeyword(); });
    const auto open = [this](QListWidgetItem* item) { showTopic(contextNumberOf(item)); };
    connect(topicList_, &QListWidget::itemClicked, this, open);
    connect(topicList_, &QListWidget::itemActivated, this, open);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(keywordLabel);
    layout->addWidget(keywordEdit_);
    layout->addWidget(keywordList_, 2);
    layout->addWidget(topicsLabel);
    layout->addWidget(topicList_, 1);
    return tab;
}

QWidget* HelpViewer::buildButtonRow() {
    auto* row = new QWidget(this);
    auto* contentsButton = new QPushButton(QStringLiteral("&Contents"), row);
    contentsButton->setObjectName(QStringLiteral("cmdContents"));
    backButton_ = new QPushButton(QStringLiteral("&Back"), row);
    backButton_->setObjectName(QStringLiteral("cmdBack"));
    forwardButton_ = new QPushButton(QStringLiteral("&Forward"), row);
    forwardButton_->setObjectName(QStringLiteral("cmdForward"));
    connect(contentsButton, &QPushButton::clicked, this, &HelpViewer::showContents);
    connect(backButton_, &QPushButton::clicked, this, &HelpViewer::goBack);
    connect(forwardButton_, &QPushButton::clicked, this, &HelpViewer::goForward);
    new QShortcut(QKeySequence::Back, this, this, &HelpViewer::goBack);
    new QShortcut(QKeySequence::Forward, this, this, &HelpViewer::goForward);

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(contentsButton);
    layout->addWidget(backButton_);
    layout->addWidget(forwardButton_);
    layout->addStretch(1);
    return row;
}

void HelpViewer::load(const QString& givenPath) {
    const QString requestedPath = givenPath.isEmpty() ? QString(DefaultHelpFileName) : givenPath;
    const QString path =
        isBareFileName(requestedPath) ? locateHelpFile(requestedPath) : requestedPath;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        problemPage_ = missingFilePage(requestedPath);
        return;
    }
    HelpParseResult result = HelpFile::load(path);
    if (!result.ok()) {
        problemPage_ = pageHeading(QStringLiteral("Help is not available")) +
                       paragraph(QStringLiteral("The help file %1 could not be read: %2.")
                                     .arg(QDir::toNativeSeparators(path), result.error.text()));
        return;
    }
    file_ = std::move(result.file);
}

QString HelpViewer::missingFilePage(const QString& requestedPath) const {
    const QString heading = pageHeading(QStringLiteral("Help is not available"));
    const QString name = QFileInfo(requestedPath).fileName();
    QStringList places =
        isBareFileName(requestedPath) ? candidatePaths(requestedPath) : QStringList{requestedPath};
    for (QString& place : places)
        place = QDir::toNativeSeparators(place);
    return heading + paragraph(QStringLiteral("The help file %1 could not be found.").arg(name)) +
           paragraph(QStringLiteral("It was looked for here:")) + bulletList(places) +
           paragraph(
               QStringLiteral("Reinstalling the editor puts %1 back in its place.").arg(name));
}

void HelpViewer::fillContents() {
    contentsList_->clear();
    if (!file_)
        return;
    for (const HelpTopic& topic : file_->topics())
        addTopicItem(contentsList_, topic);
}

void HelpViewer::fillKeywords(const QString& prefix) {
    {
        const QSignalBlocker blocker(keywordList_);
        keywordList_->clear();
        if (file_)
            keywordList_->addItems(file_->keywords(prefix));
        if (keywordList_->count() > 0)
            keywordList_->setCurrentRow(0);
    }
    fillTopicsOfKeyword();
}

void HelpViewer::fillTopicsOfKeyword() {
    topicList_->clear();
    const QListWidgetItem* keyword = keywordList_->currentItem();
    if (!file_ || !keyword)
        return;
    for (int number : file_->topicsForKeyword(keyword->text()))
        addTopicItem(topicList_, *file_->topic(number));
    topicList_->setCurrentRow(0);
}

void HelpViewer::showFirstTopicOfKeyword() {
    const QListWidgetItem* item = topicList_->currentItem();
    if (!item && topicList_->count() > 0)
        item = topicList_->item(0);
    if (item)
        showTopic(contextNumberOf(item));
}

void HelpViewer::openLink(const QUrl& url) {
    if (const std::optional<int> number = HelpFile::contextNumberOf(url))
        showTopic(*number);
}

void HelpViewer::bringToFront() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void HelpViewer::navigateTo(const HelpTopic& topic) {
    const bool isCurrent = historyIndex_ >= 0 && history_[historyIndex_] == topic.contextNumber;
    if (!isCurrent) {
        history_.resize(static_cast<std::size_t>(historyIndex_ + 1));
        history_.push_back(topic.contextNumber);
        ++historyIndex_;
    }
    displayHistoryEntry();
}

void HelpViewer::displayHistoryEntry() {
    const int number = history_[static_cast<std::size_t>(historyIndex_)];
    browser_->setHtml(HelpFile::pageHtml(*file_->topic(number)));
    showingMessage_ = false;
    selectInContents(number);
    updateButtons();
}

void HelpViewer::displayMessage(const QString& html) {
    browser_->setHtml(html);
    showingMessage_ = true;
    updateButtons();
}

void HelpViewer::goBack() {
    if (showingMessage_ && historyIndex_ >= 0) {
        displayHistoryEntry();
    } else if (historyIndex_ > 0) {
        --historyIndex_;
        displayHistoryEntry();
    }
}

void HelpViewer::goForward() {
    if (historyIndex_ + 1 < static_cast<int>(history_.size())) {
        ++historyIndex_;
        displayHistoryEntry();
    }
}

void HelpViewer::updateButtons() {
    backButton_->setEnabled(historyIndex_ > 0 || (showingMessage_ && historyIndex_ >= 0));
    forwardButton_->setEnabled(historyIndex_ + 1 < static_cast<int>(history_.size()));
}

void HelpViewer::selectInContents(int contextNumber) {
    for (int row = 0; row < contentsList_->count(); ++row)
        if (contextNumberOf(contentsList_->item(row)) == contextNumber)
            contentsList_->setCurrentRow(row);
}

} // namespace qx
