#pragma once

#include "app/helpfile.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace qx {

// The help viewer "frmHelp": a top-level window with the help file's contents and keyword
// search on the left and the topic on the right. A help file that is missing or broken
// does not stop it: its page then says what went wrong.
class HelpViewer : public QWidget {
    Q_OBJECT

public:
    // A bare file name such as "QXRK.HLP" is looked for with locateHelpFile; a path with
    // folders is taken as it is. An empty path (what locateHelpFile gives when the file is
    // nowhere) stands for "QXRK.HLP", so that the page can say which file is missing.
    explicit HelpViewer(QString helpFilePath, QWidget* parent = nullptr);

    // Each of these shows the window, raises it and activates it.
    void showContents();
    void showSearch(const QString& keyword);
    bool showTopic(int contextNumber);

    bool isLoaded() const { return file_.has_value(); }

    // Beside the program, then in its data folder; empty if the file is in neither.
    static QString locateHelpFile(const QString& fileName);

private:
    static QStringList candidatePaths(const QString& fileName);

    void buildUi();
    QWidget* buildContentsTab();
    QWidget* buildSearchTab();
    QWidget* buildButtonRow();
    void load(const QString& givenPath);
    QString missingFilePage(const QString& requestedPath) const;
    void fillContents();
    void fillKeywords(const QString& prefix);
    void fillTopicsOfKeyword();
    void showFirstTopicOfKeyword();
    void openLink(const QUrl& url);

    void bringToFront();
    void navigateTo(const HelpTopic& topic);
    void displayHistoryEntry();
    void displayMessage(const QString& html);
    void goBack();
    void goForward();
    void updateButtons();
    void selectInContents(int contextNumber);

    std::optional<HelpFile> file_;
    QString problemPage_; // what the page says when the file could not be used

    // Context numbers of the topics shown, for Back and Forward. A message page (no such
    // topic, no help file) is not an entry: Back then returns to the current entry.
    std::vector<int> history_;
    int historyIndex_ = -1;
    bool showingMessage_ = false;

    QTabWidget* tabs_ = nullptr;
    QWidget* contentsTab_ = nullptr;
    QWidget* searchTab_ = nullptr;
    QListWidget* contentsList_ = nullptr;
    QLineEdit* keywordEdit_ = nullptr;
    QListWidget* keywordList_ = nullptr;
    QListWidget* topicList_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* forwardButton_ = nullptr;
};

} // namespace qx
