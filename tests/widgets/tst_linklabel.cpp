#include <widgets/LinkLabel.h>

#include <QDesktopServices>
#include <QTextDocument>
#include <QtTest>

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestLinkLabel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { m_catcher.urls.clear(); }

    void urlReachesTheShellUnchanged_data();
    void urlReachesTheShellUnchanged();
    void withoutUrlNothingHappens();

private:
    void activate(LinkLabel &label, const QString &how);
    UrlCatcher m_catcher;
};

void TestLinkLabel::initTestCase()
{
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &m_catcher, "open");
}

void TestLinkLabel::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

void TestLinkLabel::activate(LinkLabel &label, const QString &how)
{
    if (how == "click")
        QTest::mouseClick(&label, Qt::LeftButton, {}, label.rect().center());
    else if (how == "enter")
        QTest::keyClick(&label, Qt::Key_Return);
    else if (how == "space")
        QTest::keyClick(&label, Qt::Key_Space);
    else
        label.openUrl();
}

void TestLinkLabel::urlReachesTheShellUnchanged_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("how");
    const QString program = "mailto:feedback@kelvo.example?subject=Program%20Feedback";
    const QString question = "mailto:feedback@kelvo.example?subject=Question%20Feedback"
                             "&body=Question%20id:%2042%0A%0AYour%20text";
    QTest::newRow("program feedback, click") << program << "click";
    QTest::newRow("program feedback, Enter") << program << "enter";
    QTest::newRow("question feedback, Space") << question << "space";
    QTest::newRow("question feedback, openUrl") << question << "openUrl";
}

void TestLinkLabel::urlReachesTheShellUnchanged()
{
    QFETCH(QString, url);
    QFETCH(QString, how);

    LinkLabel label(QStringLiteral("Send feedback about this program"));
    label.resize(318, 20);
    label.setUrl(url);
    label.show();
    QVERIFY(QTest::qWaitForWindowActive(&label));
    label.setFocus();
    QCOMPARE(label.palette().color(QPalette::WindowText), label.palette().color(QPalette::Highlight));
    QVERIFY(label.font().underline());
    QVERIFY(label.findChildren<QTextDocument *>().isEmpty());   // plain text, and cheap to lay out

    activate(label, how);

    QCOMPARE(m_catcher.urls.size(), 1);
    QCOMPARE(QString::fromLatin1(m_catcher.urls.first().toEncoded()), url);
    QVERIFY(label.visited());
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x80));

    // Visited stays, also across a new URL and a new palette.
    label.setUrl(QStringLiteral("mailto:x@kelvo.example"));
    label.setPalette(QPalette());
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x80));
}

void TestLinkLabel::withoutUrlNothingHappens()
{
    LinkLabel label(QStringLiteral("Send your explanation"));
    label.resize(105, 13);
    label.show();
    QVERIFY(QTest::qWaitForWindowActive(&label));
    QTest::mouseClick(&label, Qt::LeftButton, {}, label.rect().center());
    QTest::keyClick(&label, Qt::Key_Return);
    QVERIFY(!label.openUrl());
    QVERIFY(m_catcher.urls.isEmpty());
    QVERIFY(!label.visited());
    QCOMPARE(label.palette().color(QPalette::WindowText), label.palette().color(QPalette::Highlight));
}

QTEST_MAIN(TestLinkLabel)
#include "tst_linklabel.moc"
