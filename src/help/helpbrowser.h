#pragma once

#include <QTextBrowser>

class HelpFile;

// The help viewer's page: shows one topic of a help file at a time. A topic's address is
// "help:" and its id, with an anchor inside the topic after "#". Its history holds the topics
// shown, for going back and forward.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget *parent = nullptr);

    // The help file whose topics are shown; not owned.
    void setHelpFile(const HelpFile *file) { m_file = file; }

    static QUrl topicUrl(const QString &topic, const QString &anchor = {});
    // The topic of an address, or empty when it is not a topic's address.
    static QString topicOf(const QUrl &url);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    const HelpFile *m_file = nullptr;
};
