/*
 * Parses a help document into topics and answers the viewer's questions about them. setText strips
 * comments and takes the document's title and style. It then cuts the text at each <section
 * id="..."> into a Topic holding its body, heading and plain text, and records the file order and
 * which topic each id or name attribute lies in. load and read only fetch the text and set
 * errorString() on failure, and each successful read replaces everything parsed before.
 */
#include "help/helpfile.h"

#include "store/filefailure.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

#include <cerrno>

namespace {

QString plainText(QString html)
{
    // Tags are dropped before entities are decoded, so an escaped "&lt;b&gt;" survives as the text
    // "<b>" instead of being stripped as a tag.
    static const QRegularExpression tag(u"<[^>]*>"_qs);
    html.remove(tag);
    html.replace(u"&lt;"_qs, u"<"_qs);
    html.replace(u"&gt;"_qs, u">"_qs);
    html.replace(u"&quot;"_qs, u"\""_qs);
    html.replace(u"&nbsp;"_qs, u" "_qs);
    // &amp; is decoded last: "&amp;lt;" becomes the text "&lt;", not "<".
    html.replace(u"&amp;"_qs, u"&"_qs);
    return html.simplified();
}

// The inner HTML of the first `element` in `html`, or empty.
QString firstElement(const QString &html, const QString &element)
{
    const QRegularExpression pattern(u"<%1\\b[^>]*>(.*?)</%1\\s*>"_qs.arg(element),
                                     QRegularExpression::CaseInsensitiveOption
                                         | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(html);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

bool HelpFile::load(const QString &path)
{
    QFile file(path);
    // Cleared so that FileFailure::reason sees the error number of this open alone.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = FileFailure::reason(path, FileFailure::Access::Read, errno, file.errorString());
        return false;
    }
    return read(file);
}

bool HelpFile::read(QIODevice &device)
{
    // The device must already be open for reading; otherwise its own error text is kept.
    if (!device.isReadable()) {
        m_error = device.errorString();
        return false;
    }
    setText(QString::fromUtf8(device.readAll()));
    m_error.clear();
    return true;
}

void HelpFile::setText(const QString &document)
{
    // Comments say nothing to the reader, and may well quote markup.
    static const QRegularExpression comment(u"<!--.*?-->"_qs,
                                            QRegularExpression::DotMatchesEverythingOption);
    QString html = document;
    html.remove(comment);

    m_title = plainText(firstElement(html, u"title"_qs));
    m_style = firstElement(html, u"style"_qs);
    // Every table is emptied, so a second document replaces the first rather than adding to it.
    m_order.clear();
    m_topics.clear();
    m_anchors.clear();

    static const QRegularExpression sectionStart(
        u"<section\\b[^>]*?\\bid\\s*=\\s*\"([^\"]*)\"[^>]*>"_qs,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sectionEnd(u"</section\\s*>"_qs,
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anchor(u"\\b(?:id|name)\\s*=\\s*\"([^\"]*)\""_qs,
                                           QRegularExpression::CaseInsensitiveOption);

    const auto addTopic = [this](const QString &id, const QString &body) {
        QString title = plainText(firstElement(body, u"h1"_qs));
        // Levels are tried in order, so a later <h2> wins over an earlier <h3>.
        for (int level = 2; title.isEmpty() && level <= 6; ++level)
            title = plainText(firstElement(body, u"h%1"_qs.arg(level)));
        m_order.append(id);
        QTextDocument reader;
        reader.setHtml(body);
        m_topics.insert(id, Topic{body, title, reader.toPlainText()});
        for (auto it = anchor.globalMatch(body); it.hasNext();) {
            const QString name = it.next().captured(1);
            // The first topic that holds a name keeps it. A section's own id sits in its start
            // tag, outside the body, so topicOf finds it through m_topics instead.
            if (!m_anchors.contains(name))
                m_anchors.insert(name, id);
        }
    };

    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch start = sectionStart.match(html, from);
        if (!start.hasMatch())
            break;
        const QString id = start.captured(1);
        const QRegularExpressionMatch end = sectionEnd.match(html, start.capturedEnd());
        // A section with no closing tag runs to the end of the document.
        const qsizetype bodyEnd = end.hasMatch() ? end.capturedStart() : html.size();
        // An empty id is skipped, and of duplicate ids the first wins.
        if (!id.isEmpty() && !m_topics.contains(id))
            addTopic(id, html.mid(start.capturedEnd(), bodyEnd - start.capturedEnd()));
        from = end.hasMatch() ? end.capturedEnd() : html.size();
    }

    // A document without sections becomes one topic, "contents", made from its <body> or, if it
    // has none, from the whole text.
    if (m_order.isEmpty()) {
        const QString body = firstElement(html, u"body"_qs);
        addTopic(u"contents"_qs, body.isEmpty() ? html : body);
    }
}

QString HelpFile::topicTitle(const QString &id) const
{
    return m_topics.value(id).title;
}

QString HelpFile::topicPage(const QString &id) const
{
    const auto topic = m_topics.constFind(id);
    if (topic == m_topics.constEnd())
        return QString();
    return u"<html><head><title>%1</title><style>%2</style></head><body>%3</body></html>"_qs.arg(
        topic->title.toHtmlEscaped(), m_style, topic->body);
}

QStringList HelpFile::topicsHolding(const QString &text) const
{
    QStringList found;
    // An empty text finds no topic rather than every topic.
    if (text.isEmpty())
        return found;
    for (const QString &id : m_order) {
        if (m_topics.value(id).plain.contains(text, Qt::CaseInsensitive))
            found.append(id);
    }
    return found;
}

QString HelpFile::topicOf(const QString &anchor) const
{
    // A topic id is preferred to an element of the same id in another topic.
    if (m_topics.contains(anchor))
        return anchor;
    return m_anchors.value(anchor);
}
