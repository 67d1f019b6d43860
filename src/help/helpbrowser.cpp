#include "help/helpbrowser.h"

#include "help/helpfile.h"

namespace {
const QString scheme = QStringLiteral("help");
}

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    // Links are followed by the viewer, which knows the topics.
    setOpenLinks(false);
}

QUrl HelpBrowser::topicUrl(const QString &topic, const QString &anchor)
{
    QUrl url;
    url.setScheme(scheme);
    url.setPath(topic);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

QString HelpBrowser::topicOf(const QUrl &url)
{
    return url.scheme() == scheme ? url.path() : QString();
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::HtmlResource && m_file && name.scheme() == scheme)
        return m_file->topicPage(name.path());
    // The help file refers to nothing else (no pictures, no other files).
    return QVariant();
}
