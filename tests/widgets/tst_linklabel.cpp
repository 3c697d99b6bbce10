/*
 * Tests LinkLabel, a label that hands its URL to QDesktopServices when clicked or activated from
 * the keyboard. A UrlCatcher is registered as the mailto handler and records each URL instead of
 * opening a mail program, so the tests can compare what arrives with what was set. The catcher is
 * registered once for the whole run and emptied before every test function. checkLinkColour is the
 * shared readability rule, applied to the label's own palette and, in the palette test, to chosen
 * window and highlight colours. After activation the label must report visited and keep its
 * visited colour across a new URL and a new palette.
 */
#include <core/ColourContrast.h>

#include <widgets/LinkLabel.h>

#include <QDesktopServices>
#include <QTextDocument>
#include <QtTest>

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL delivered to open, in arrival order. Tests expect exactly one entry after a single
    // activation and none when no URL is set.
    QList<QUrl> urls;
public slots:
    // Named by string in QDesktopServices::setUrlHandler, so it must stay a slot with exactly this
    // name and a const QUrl& parameter.
    void open(const QUrl &url) { urls << url; }
};

namespace {

// The unvisited link's colour: the palette's highlight, where that reads at 4.5:1 on the
// label's background, else a darker or lighter shade of it that does.
void checkLinkColour(const LinkLabel &label)
{
    // WindowText is the colour the label actually draws its caption in.
    const QColor shown = label.palette().color(QPalette::WindowText);
    const QColor highlight = label.palette().color(QPalette::Highlight);
    const QColor behind = label.palette().color(label.backgroundRole());
    // The check uses the role the label paints behind itself, which is not always Window.
    QVERIFY2(contrastRatio(shown.rgb(), behind.rgb()) >= 4.5,
             qPrintable(shown.name() + QStringLiteral(" on ") + behind.name()));
    // When the highlight itself falls short, only the hue is compared, with 12 degrees of slack,
    // so the shade may change lightness and saturation freely.
    if (contrastRatio(highlight.rgb(), behind.rgb()) >= 4.5)
        QCOMPARE(shown, highlight);
    else
        QVERIFY2(qAbs(shown.hslHue() - highlight.hslHue()) <= 12,
                 qPrintable(shown.name() + QStringLiteral(" for ") + highlight.name()));
}

}   // namespace

class TestLinkLabel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Runs before each test function, so one test never counts URLs caught by another.
    void init() { m_catcher.urls.clear(); }

    void urlReachesTheShellUnchanged_data();
    void urlReachesTheShellUnchanged();
    void withoutUrlNothingHappens();
    void readableInEveryPalette_data();
    void readableInEveryPalette();

private:
    void activate(LinkLabel &label, const QString &how);
    UrlCatcher m_catcher;
};

void TestLinkLabel::initTestCase()
{
    // Routes mailto URLs to m_catcher's open slot for the whole run; without it, activation would
    // try to start a real mail client.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &m_catcher, "open");
}

void TestLinkLabel::cleanupTestCase()
{
    // Removes the handler so it does not outlive the object holding m_catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

void TestLinkLabel::activate(LinkLabel &label, const QString &how)
{
    // Any value other than click, enter or space calls openUrl directly, which the openUrl data
    // row relies on.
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
    // The percent escapes must survive exactly as written, because the handler's encoded URL is
    // compared with this very text.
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
    // Key clicks reach only the active window, so the label must be active and focused before it
    // is activated.
    QVERIFY(QTest::qWaitForWindowActive(&label));
    label.setFocus();
    checkLinkColour(label);
    QVERIFY(label.font().underline());
    QVERIFY(label.findChildren<QTextDocument *>().isEmpty());   // plain text, and cheap to lay out

    activate(label, how);

    QCOMPARE(m_catcher.urls.size(), 1);
    // toEncoded keeps the percent escapes, so this is a character-by-character comparison with the
    // string passed to setUrl.
    QCOMPARE(QString::fromLatin1(m_catcher.urls.first().toEncoded()), url);
    QVERIFY(label.visited());
    // With the default palette, the visited colour is exactly 0x800080.
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x80));

    // Visited stays, also across a new URL and a new palette.
    label.setUrl(QStringLiteral("mailto:x@kelvo.example"));
    // A fresh default palette replaces the one the label adjusted, so the visited colour has to be
    // applied again on top of it.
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
    // With no URL set, openUrl returns false, and neither the click nor the Return key before it
    // may have reached the handler.
    QVERIFY(!label.openUrl());
    QVERIFY(m_catcher.urls.isEmpty());
    QVERIFY(!label.visited());
    // An unvisited label without a URL still follows the colour rule.
    checkLinkColour(label);
}

void TestLinkLabel::readableInEveryPalette_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("highlight");
    // Rows whose highlight falls below 4.5:1 on the window exercise the shaded branch of
    // checkLinkColour; the row marked kept exercises the exact-match branch.
    QTest::newRow("Fusion's light palette (3.2:1 as it is)") << QColor(0xEF, 0xEF, 0xEF) << QColor(0x30, 0x8C, 0xC6);
    QTest::newRow("a dark palette") << QColor(0x35, 0x35, 0x35) << QColor(0x2A, 0x5A, 0x8A);
    QTest::newRow("already readable: kept") << QColor(Qt::white) << QColor(0x00, 0x00, 0x80);
    QTest::newRow("white behind, as in the main window") << QColor(Qt::white) << QColor(0x30, 0x8C, 0xC6);
}

void TestLinkLabel::readableInEveryPalette()
{
    QFETCH(QColor, window);
    QFETCH(QColor, highlight);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::Highlight, highlight);
    LinkLabel label(QStringLiteral("Send feedback about this question"));
    label.setPalette(palette);
    label.resize(200, 16);
    // The label is never shown here, so the adjusted colour must already be in place when
    // setPalette returns.
    checkLinkColour(label);
    // Visited: purple, as readable.
    label.setUrl(QStringLiteral("mailto:x@kelvo.example"));
    QVERIFY(label.openUrl());
    const QColor visited = label.palette().color(QPalette::WindowText);
    QVERIFY2(contrastRatio(visited.rgb(), window.rgb()) >= 4.5, qPrintable(visited.name()));
    // 300 is the hue of 0x800080; a visited shade may be darkened or lightened for contrast but
    // must stay within 12 degrees of it.
    QVERIFY(qAbs(visited.hslHue() - 300) <= 12);
    // On another background role (the question window's bar is the button colour).
    palette.setColor(QPalette::Button, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    LinkLabel onBar(QStringLiteral("Send your explanation"));
    onBar.setPalette(palette);
    onBar.setBackgroundRole(QPalette::Button);
    onBar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&onBar));
    checkLinkColour(onBar);
}

QTEST_MAIN(TestLinkLabel)
#include "tst_linklabel.moc"
