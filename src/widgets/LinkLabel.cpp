#include "LinkLabel.h"

#include "ErrorReporter.h"
#include "LinkAccessible.h"

#include <core/ColourContrast.h>

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QUrl>
#include <QUrlQuery>

namespace {
const QColor kVisited(0x80, 0x00, 0x80);   // purple
constexpr double kMinimumContrast = 4.5;   // body text, as the accessibility guidelines ask
}   // namespace

LinkLabel::LinkLabel(const QString &caption, QWidget *parent)
    : QAbstractButton(parent)
{
    LinkAccessible::installFactory();
    // A label, not a button: its background is the window's (the main window's link is
    // drawn on white), and its caption is text.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setText(caption);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    applyColour();
    connect(this, &QAbstractButton::clicked, this, [this] {
        ErrorReporter::guard([this] {
            if (!m_url.isEmpty() && !openUrl())
                tellNotOpened();
        });
    });
}

QString LinkLabel::notOpenedMessage() const
{
    const QUrl url(m_url, QUrl::TolerantMode);
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("No program could be started to open this link:\n%1").arg(m_url);
    // What the mail would have held, so that the learner can write it by hand.
    const QUrlQuery query(url);
    QString message = QStringLiteral("No mail program could be started for \"%1\".\n\nTo send it yourself, write to %2")
                          .arg(text(), url.path(QUrl::FullyDecoded));
    const QString subject = query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
    if (!subject.isEmpty())
        message += QStringLiteral(" with the subject \"%1\"").arg(subject);
    message += QLatin1Char('.');
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    if (!body.isEmpty())
        message += QStringLiteral(" Begin the message with:\n\n%1").arg(body.trimmed());
    return message;
}

void LinkLabel::tellNotOpened()
{
    // Not modal for the program: the window stays usable, and the text can be copied.
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Kelvo"), notOpenedMessage(), QMessageBox::Ok,
                                window());
    box->setObjectName(QStringLiteral("linkNotOpened"));
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void LinkLabel::setUrl(const QString &url)
{
    m_url = url;
    // A reader hears where the link leads, as the eye guesses it from the caption.
    setAccessibleDescription(url.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
                                 ? QStringLiteral("Opens your mail program with a new message to the authors")
                                 : QString());
}

bool LinkLabel::openUrl()
{
    if (m_url.isEmpty())
        return false;
    // Tolerant parsing keeps what the URL already encodes ("%20", "%0A") as it is.
    if (!QDesktopServices::openUrl(QUrl(m_url, QUrl::TolerantMode)))
        return false;
    if (!m_visited) {
        m_visited = true;
        applyColour();
    }
    return true;
}

void LinkLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize LinkLabel::sizeHint() const
{
    // A label's size: the caption on one line, nothing around it.
    return fontMetrics().size(Qt::TextSingleLine, text());
}

QSize LinkLabel::minimumSizeHint() const
{
    return sizeHint();
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);   // Space
}

QColor LinkLabel::linkColour() const
{
    // The highlight colour (purple once visited), darkened or lightened as far as it takes
    // to be read on the colour behind the link: the palette's own highlight often is not
    // (Fusion's is 3.2:1 on its window colour).
    const QColor wanted = m_visited ? kVisited : palette().color(QPalette::Active, QPalette::Highlight);
    const QColor behind = palette().color(QPalette::Active, backgroundRole());
    return QColor::fromRgb(readableOn(wanted.rgb(), behind.rgb(), kMinimumContrast));
}

void LinkLabel::applyColour()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, linkColour());
    setPalette(p);
}

void LinkLabel::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Window);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}

void LinkLabel::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    if (palette().color(QPalette::WindowText) != linkColour())
        applyColour();
}

void LinkLabel::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && palette().color(QPalette::WindowText) != linkColour())
        applyColour();
}
