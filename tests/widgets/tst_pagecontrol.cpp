/*
 * Tests PageControl, a tab widget whose onChanging hook sees the target index before the switch
 * and may veto it, and whose onChange hook runs after it. Before every test, init builds a fresh
 * window with three pages, wires both hooks to append to m_log, and lets m_veto decide the
 * outcome. cleanup deletes the window and resets ErrorReporter's sink. drive performs one of eight
 * user or program routes to page 1, and each route runs both with and without a veto. A hook that
 * throws must have its message reported and must leave the page unchanged.
 */
#include <widgets/ErrorReporter.h>
#include <widgets/PageControl.h>

#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>

// Every route to another page must run onChanging (with the new index, before the
// switch) and onChange (after it); a veto keeps the page; the active page runs neither.
class TestPageControl : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void routesRunTheGuard_data();
    void routesRunTheGuard();
    void activePageRunsNothing();
    void handlerErrorFromUserKeepsPage();

private:
    void drive(const QString &route);
    QWidget *m_window = nullptr;
    PageControl *m_pages = nullptr;
    QLineEdit *m_edit = nullptr;
    // Each hook call appends one line. Recording both the target and the page current at call time
    // shows whether the hook ran before or after the switch.
    QStringList m_log;
    // Read by onChanging on every call; the data-driven test sets it before drive.
    bool m_veto = false;
};

void TestPageControl::init()
{
    m_window = new QWidget;
    auto *layout = new QVBoxLayout(m_window);
    m_pages = new PageControl(m_window);
    layout->addWidget(m_pages);
    auto *first = new QWidget;
    // The edit sits on page 0, so the Ctrl+Tab and Ctrl+PageDown routes start with focus inside a
    // page.
    m_edit = new QLineEdit(first);
    // The & marks the Alt mnemonic: Alt+R reaches &Review, which is page 1, while Third has no
    // mnemonic.
    m_pages->addTab(first, QStringLiteral("&Question"));
    m_pages->addTab(new QWidget, QStringLiteral("&Review"));
    m_pages->addTab(new QWidget, QStringLiteral("Third"));
    m_log.clear();
    m_veto = false;
    m_pages->onChanging = [this](int newIndex, bool &allow) {
        // currentIndex must still be the old page here, which is how the log proves that
        // onChanging runs before the switch.
        m_log << QStringLiteral("changing to %1 while on %2").arg(newIndex).arg(m_pages->currentIndex());
        allow = !m_veto;
    };
    m_pages->onChange = [this] { m_log << QStringLiteral("change, now on %1").arg(m_pages->currentIndex()); };
    m_window->resize(400, 300);
    m_window->show();
    // The keyboard and mnemonic routes need the window to be active.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestPageControl::cleanup()
{
    delete m_window;
    // Restores the reporter's default sink, so one test's capture does not carry over into the
    // next.
    ErrorReporter::resetSink();
}

void TestPageControl::drive(const QString &route)
{
    QTabBar *bar = m_pages->tabBar();
    if (route == "program") {
        m_pages->setActivePageIndex(1);
    } else if (route == "mouse on tab") {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    } else if (route == "right arrow on bar") {
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Right);
    } else if (route == "End on bar") {
        // End goes to the last tab: make the middle one the last enabled one.
        m_pages->setTabEnabled(2, false);
        QTest::keyClick(bar, Qt::Key_End);
    } else if (route == "ctrl+tab in page") {
        m_edit->setFocus();
        QTest::keyClick(m_edit, Qt::Key_Tab, Qt::ControlModifier);
    } else if (route == "ctrl+pgdown in page") {
        QTest::keyClick(m_edit, Qt::Key_PageDown, Qt::ControlModifier);
    } else if (route == "mnemonic") {
        QTest::keyClick(m_window, Qt::Key_R, Qt::AltModifier);
    } else if (route == "wheel on bar") {
        const QPointF pos = bar->tabRect(0).center();
        // A negative delta over the first tab scrolls to the next tab, which is page 1.
        QWheelEvent wheel(pos, bar->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
    }
}

void TestPageControl::routesRunTheGuard_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("veto");
    const QStringList routes{"program",          "mouse on tab",        "right arrow on bar", "End on bar",
                             "ctrl+tab in page", "ctrl+pgdown in page", "mnemonic",           "wheel on bar"};
    for (const QString &r : routes) {
        QTest::newRow(qPrintable(r)) << r << false;
        QTest::newRow(qPrintable(r + ", vetoed")) << r << true;
    }
}

void TestPageControl::routesRunTheGuard()
{
    QFETCH(QString, route);
    QFETCH(bool, veto);
    m_veto = veto;

    drive(route);

    const QStringList expected =
        veto ? QStringList{"changing to 1 while on 0"} : QStringList{"changing to 1 while on 0", "change, now on 1"};
    QTRY_COMPARE(m_log, expected);   // a mnemonic acts a moment later
    QCOMPARE(m_pages->currentIndex(), veto ? 0 : 1);
    // activePageIndex must agree with currentIndex after every route.
    QCOMPARE(m_pages->activePageIndex(), veto ? 0 : 1);
}

void TestPageControl::activePageRunsNothing()
{
    m_pages->setActivePageIndex(0);
    // Clicking the current tab, pressing Home while on the first tab, and asking for index 7 must
    // all leave the log empty, since none of them switches pages.
    QTest::mouseClick(m_pages->tabBar(), Qt::LeftButton, {}, m_pages->tabBar()->tabRect(0).center());
    QTest::keyClick(m_pages->tabBar(), Qt::Key_Home);
    m_pages->setActivePageIndex(7);   // no such page
    QCOMPARE(m_log, QStringList());
    QCOMPARE(m_pages->currentIndex(), 0);

    // From the review page back: the handlers see the question page coming.
    m_pages->setActivePageIndex(1);
    // Asking again for index 1 while already on it adds nothing, so the four expected lines come
    // from two real switches only.
    m_pages->setActivePageIndex(1);
    m_pages->setActivePageIndex(0);
    QCOMPARE(
        m_log,
        (QStringList{"changing to 1 while on 0", "change, now on 1", "changing to 0 while on 1", "change, now on 0"}));
}

void TestPageControl::handlerErrorFromUserKeepsPage()
{
    QStringList reported;
    ErrorReporter::setSink([&](const QString &m) { reported << m; });
    // The hook throws before logging anything, so the log stays empty. The message must reach the
    // sink, and the mouse click must return normally.
    m_pages->onChanging = [](int, bool &) { throw KelvoError(QStringLiteral("question 7: not an integer")); };

    QTest::mouseClick(m_pages->tabBar(), Qt::LeftButton, {}, m_pages->tabBar()->tabRect(1).center());
    QCOMPARE(reported, QStringList{"question 7: not an integer"});
    // The exception counts as a veto: page 0 stays current.
    QCOMPARE(m_pages->currentIndex(), 0);
    QVERIFY(m_log.isEmpty());
}

QTEST_MAIN(TestPageControl)
#include "tst_pagecontrol.moc"
