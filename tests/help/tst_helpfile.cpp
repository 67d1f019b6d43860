/*
 * Checks how HelpFile turns an HTML help document into topics. The document is given with setText
 * or read from a QIODevice, and afterwards title, topics, contentsTopic, topicTitle, topicOf and
 * topicPage all answer from what was read. The tests cover a document with sections, one with no
 * sections, a path that cannot be loaded, and the program's own help file, whose links are
 * followed.
 */
#include "help/helpfile.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Reading the help document into topics, and the program's own help file.
class tst_HelpFile : public QObject
{
    Q_OBJECT

private slots:
    void topicsOfADocument();
    void documentWithoutSections();
    void unreadableFile();
    void programHelpFile();
};

void tst_HelpFile::topicsOfADocument()
{
    // The document holds several traps: a comment that quotes a section with id ghost, an
    // uppercase SECTION tag with a class attribute before its id, markup inside a heading, an
    // entity, an old-style a name anchor, and a second section that reuses the id first.
    const QString document = uR"(<html><head><title>ヘルプ</title>
<!-- a note that quotes markup: <section id="ghost"><h1>no</h1></section> -->
<style>h1 { color: red; }</style></head><body>
<section id="contents"><h1>目次</h1><a href="#first">最初</a></section>
<SECTION class="t" id="first"><h2>最初の<b>話題</b></h2><p id="detail">詳細</p></SECTION>
<section id="second"><h1>二番目 &amp; その先</h1><a name="old">旧式の印</a></section>
<section id="first"><h1>同じ id の二つ目は無視</h1></section>
</body></html>)"_qs;
    HelpFile file;
    file.setText(document);

    QCOMPARE(file.title(), u"ヘルプ"_qs);
    // The section inside the comment is not counted, the uppercase tag is, and the repeated id
    // first is dropped, so three topics remain in document order.
    QCOMPARE(file.topics(), (QStringList{u"contents"_qs, u"first"_qs, u"second"_qs}));
    QCOMPARE(file.contentsTopic(), u"contents"_qs);
    // The h2 counts as the heading, and the b tags inside it are stripped from the title.
    QCOMPARE(file.topicTitle(u"first"_qs), u"最初の話題"_qs);
    QCOMPARE(file.topicTitle(u"second"_qs), u"二番目 & その先"_qs);
    QCOMPARE(file.topicOf(u"second"_qs), u"second"_qs);
    // topicOf gives the id of the section that encloses an id or a name, so detail resolves to
    // first and old resolves to second.
    QCOMPARE(file.topicOf(u"detail"_qs), u"first"_qs);
    QCOMPARE(file.topicOf(u"old"_qs), u"second"_qs);
    // An id that appears only inside the comment resolves to nothing, just like an id that does
    // not exist.
    QCOMPARE(file.topicOf(u"ghost"_qs), QString());
    QCOMPARE(file.topicOf(u"nowhere"_qs), QString());

    // The page for a topic keeps the head's style block and its own content, and leaves out the
    // other sections.
    const QString page = file.topicPage(u"first"_qs);
    QVERIFY(page.contains(u"h1 { color: red; }"_qs));
    QVERIFY(page.contains(u"<p id=\"detail\">詳細</p>"_qs));
    QVERIFY(!page.contains(u"目次"_qs));
    QVERIFY(file.topicPage(u"nowhere"_qs).isEmpty());
}

void tst_HelpFile::documentWithoutSections()
{
    HelpFile file;
    QByteArray bytes = u"<html><body><h1>ひとつだけ</h1><p>本文</p></body></html>"_qs.toUtf8();
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY(file.read(buffer));
    // With no sections, the whole body becomes a single topic named contents, titled by its first
    // heading.
    QCOMPARE(file.topics(), QStringList{u"contents"_qs});
    QCOMPARE(file.topicTitle(u"contents"_qs), u"ひとつだけ"_qs);
    QVERIFY(file.topicPage(u"contents"_qs).contains(u"本文"_qs));
}

void tst_HelpFile::unreadableFile()
{
    HelpFile file;
    // A path that cannot be opened makes load return false and leaves a message in errorString.
    QVERIFY(!file.load(u"/nonexistent/Kanelogica.hlp"_qs));
    QVERIFY(!file.errorString().isEmpty());
}

// The help file that comes with the program: it opens at its table of contents, every topic
// has a heading and is listed there, and every link leads to a topic.
void tst_HelpFile::programHelpFile()
{
    HelpFile file;
    QVERIFY2(file.load(QStringLiteral(KANELOGICA_HELP_FILE)), qPrintable(file.errorString()));
    QCOMPARE(file.contentsTopic(), u"contents"_qs);
    QVERIFY(file.topics().size() > 10);

    // Captures the value of every href on a page.
    static const QRegularExpression link(u"href=\"([^\"]*)\""_qs);
    QSet<QString> listed;
    for (const QString &topic : file.topics()) {
        QVERIFY2(!file.topicTitle(topic).isEmpty(), qPrintable(topic));
        const QString page = file.topicPage(topic);
        for (auto it = link.globalMatch(page); it.hasNext();) {
            const QString target = it.next().captured(1);
            // Every link must be an in-document anchor, and the part after the # must resolve
            // through topicOf.
            QVERIFY2(target.startsWith(u'#'), qPrintable(topic + u" → "_qs + target));
            QVERIFY2(!file.topicOf(target.mid(1)).isEmpty(),
                     qPrintable(topic + u" → "_qs + target));
            // Only links on the contents page mark their targets as listed.
            if (topic == file.contentsTopic())
                listed.insert(target.mid(1));
        }
    }
    // Every topic after the first must be among the targets gathered from the contents page.
    for (const QString &topic : file.topics().mid(1))
        QVERIFY2(listed.contains(topic), qPrintable(topic + u" is not in the contents"_qs));
}

QTEST_MAIN(tst_HelpFile)
#include "tst_helpfile.moc"
