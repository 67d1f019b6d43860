/*
 * Checks the rule-set choice: the captions RuleSets::all() yields and their order, which sets
 * count as current, and how the choice is kept in an INI settings file. A stored choice must read
 * back unchanged. Nothing stored, an unknown word or a caption stored in place of the word must
 * all read back as RuleSet::Described.
 */
#include "rules/ruleset.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The rule-set choice: its captions and how the settings store keeps it.
class tst_RuleSet : public QObject
{
    Q_OBJECT

private slots:
    void captions();
    void storedChoiceReadsBack();
    void missingOrUnknownChoiceIsTheProgramsOwnTime_data();
    void missingOrUnknownChoiceIsTheProgramsOwnTime();
};

void tst_RuleSet::captions()
{
    // The comparison fixes the captions and also the order in which all() returns the sets.
    QStringList captions;
    for (RuleSet rules : RuleSets::all())
        captions.append(RuleSets::caption(rules));
    QCOMPARE(captions, (QStringList{u"1999年以前の制度"_qs, u"現行制度"_qs, u"現行制度・NISA"_qs}));
    // Of the three sets, only Described is not current.
    QVERIFY(!RuleSets::isCurrent(RuleSet::Described));
    QVERIFY(RuleSets::isCurrent(RuleSet::Current));
    QVERIFY(RuleSets::isCurrent(RuleSet::CurrentNisa));
}

void tst_RuleSet::storedChoiceReadsBack()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"settings.ini"_qs);
    for (RuleSet rules : RuleSets::all()) {
        {
            QSettings settings(file, QSettings::IniFormat);
            RuleSets::write(settings, rules);
        }
        QSettings settings(file, QSettings::IniFormat);
        // Each set is written and read back in turn into the same file, so every value has to
        // overwrite the one before it.
        QCOMPARE(RuleSets::read(settings), rules);
        // Kept beside the window's placement, in the section "Settings".
        QVERIFY(settings.contains(u"Settings/RuleSet"_qs));
    }
}

void tst_RuleSet::missingOrUnknownChoiceIsTheProgramsOwnTime_data()
{
    QTest::addColumn<QVariant>("stored");
    // An invalid QVariant stands for a key that was never written. The row leaves the setting
    // absent rather than storing an empty value.
    QTest::newRow("nothing stored") << QVariant();
    QTest::newRow("a word no rule set answers to") << QVariant(u"Tomorrow"_qs);
    // A caption is a readable name of a set. Stored where the key word belongs, it must not be
    // taken for that set.
    QTest::newRow("a caption instead of the word") << QVariant(u"現行制度"_qs);
}

void tst_RuleSet::missingOrUnknownChoiceIsTheProgramsOwnTime()
{
    QFETCH(QVariant, stored);
    QTemporaryDir folder;
    QSettings settings(folder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    // Only a valid value is written, so the first row reads from a file that has no RuleSet key at
    // all.
    if (stored.isValid())
        settings.setValue(u"Settings/RuleSet"_qs, stored);
    QCOMPARE(RuleSets::read(settings), RuleSet::Described);
}

QTEST_GUILESS_MAIN(tst_RuleSet)
#include "tst_ruleset.moc"
