#pragma once

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

// The help file: an HTML document in UTF-8 whose body is a sequence of topics, each a
// <section> element with an id. The first topic is the table of contents. A link to "#id" leads
// to the topic of that id, or to the topic that holds an element of that id. A document without
// sections is one topic, its whole body.
class HelpFile
{
public:
    // Reads the help file at `path`. False, with errorString() set, when it cannot be read.
    bool load(const QString &path);
    // Reads the help document from `device`.
    bool read(QIODevice &device);
    // Takes the help document from its text.
    void setText(const QString &html);

    QString errorString() const { return m_error; }

    // The document's title, from its <title> element.
    QString title() const { return m_title; }
    // The ids of the topics in the order of the file; the first is the table of contents.
    QStringList topics() const { return m_order; }
    QString contentsTopic() const { return m_order.value(0); }
    bool hasTopic(const QString &id) const { return m_topics.contains(id); }
    // The topic's heading: the text of its first <h1>, else of its first heading of any level.
    QString topicTitle(const QString &id) const;
    // The topic as a page of its own, with the document's style.
    QString topicPage(const QString &id) const;
    // The topic that a link to "#anchor" leads to: the topic of that id, or the topic that
    // holds an element with that id or name. Empty when there is none.
    QString topicOf(const QString &anchor) const;
    // The topics whose text holds `text` (case aside), in the order of the file.
    QStringList topicsHolding(const QString &text) const;

private:
    struct Topic
    {
        QString body;
        QString title;
        QString plain; // the text a reader sees, for searching
    };

    QString m_error;
    QString m_title;
    QString m_style;
    QStringList m_order;
    QHash<QString, Topic> m_topics;
    QHash<QString, QString> m_anchors; // anchor -> topic id
};
