#include "BitButton.h"

#include "Glyphs.h"
#include "WinColor.h"

#include <core/ColourContrast.h>

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QStyleOptionButton>

namespace {

// Follows the Alt key for the whole program and repaints the buttons that underline a
// letter while it is held. Any change of window or focus ends the hold: the release may
// go to another program.
class AltWatcher : public QObject
{
public:
    // The watcher of the running application, made on first use; none without one.
    static AltWatcher *instance(bool make = true)
    {
        static QPointer<AltWatcher> watcher;
        if (!watcher && make && QCoreApplication::instance()) {
            watcher = new AltWatcher;
            watcher->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(watcher);
        }
        return watcher;
    }

    bool held = false;
    QSet<BitButton *> buttons;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Alt)
                setHeld(event->type() == QEvent::KeyPress);
            else if (held && !(key->modifiers() & Qt::AltModifier))
                setHeld(false);
            break;
        }
        case QEvent::ApplicationDeactivate:
        case QEvent::WindowDeactivate:
            setHeld(false);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void setHeld(bool on)
    {
        if (held == on)
            return;
        held = on;
        for (BitButton *b : std::as_const(buttons))
            if (b->isVisible())
                b->update();
    }
};

}   // namespace

BitButton::BitButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    // Inside a QDialog every push button is auto-default, and Enter anywhere in the dialog
    // would press the first of them.
    setAutoDefault(false);
    setDefault(false);
    setFixedHeight(25);
    setIconSize(QSize(16, 16));
    setAttribute(Qt::WA_Hover);
    setColors(winColor(0xF0F4F4), winColor(0xF48D6A), winColor(0x3CC7FF));
}

BitButton::~BitButton()
{
    if (AltWatcher *watcher = AltWatcher::instance(false))
        watcher->buttons.remove(this);
}

void BitButton::setShortcutLetter(QChar letter)
{
    m_shortcutLetter = letter;
    if (AltWatcher *watcher = AltWatcher::instance(); watcher && !letter.isNull())
        watcher->buttons.insert(this);
    update();
}

int BitButton::underlinedIndex() const
{
    if (m_shortcutLetter.isNull())
        return -1;
    return int(text().indexOf(m_shortcutLetter, 0, Qt::CaseInsensitive));
}

bool BitButton::altHeld()
{
    const AltWatcher *watcher = AltWatcher::instance(false);
    return watcher && watcher->held;
}

void BitButton::initStyleOption(QStyleOptionButton *option) const
{
    QPushButton::initStyleOption(option);
    const int index = underlinedIndex();
    if (index < 0 || !altHeld())
        return;
    // The style underlines the letter after an "&".
    QString caption = option->text;
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    caption.insert(int(text().left(index).count(QLatin1Char('&'))) + index, QLatin1Char('&'));
    option->text = caption;
}

void BitButton::keyPressEvent(QKeyEvent *event)
{
    // A push button that is not auto-default ignores Enter; a focused button still takes it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        if (isEnabled())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void BitButton::setGlyph(const QPixmap &glyph)
{
    QIcon icon;
    icon.addPixmap(glyph, QIcon::Normal);
    icon.addPixmap(Glyphs::greyed(glyph), QIcon::Disabled);
    setIcon(icon);
}

void BitButton::setColors(const QColor &face, const QColor &highlight, const QColor &hotTrack)
{
    // Face, a hot-track frame under the mouse, the highlight colour while pressed or
    // focused. The font is the form's and is left alone.
    if (m_styled && face == m_face && highlight == m_highlight && hotTrack == m_hotTrack)
        return;   // parsing a style sheet again costs time and changes nothing
    m_styled = true;
    m_face = face;
    m_highlight = highlight;
    m_hotTrack = hotTrack;
    // The caption is drawn on the fixed face, so its colour is fixed as well: black or white,
    // whichever stands out from the face (a dark desktop palette's light text would not).
    const QString border = face.darker(160).name();
    const QColor text = contrastRatio(face.rgb(), 0x000000) >= contrastRatio(face.rgb(), 0xFFFFFF) ? QColor(Qt::black)
                                                                                                   : QColor(Qt::white);
    const QColor disabled = text == QColor(Qt::black) ? face.darker(200) : face.lighter(200);
    setStyleSheet(QStringLiteral("BitButton { background: %1; border: 1px solid %4; border-radius: 2px;"
                                 " padding: 2px 8px; color: %5; }"
                                 "BitButton:hover { border: 2px solid %3; padding: 1px 7px; }"
                                 "BitButton:focus { border: 1px solid %2; }"
                                 "BitButton:hover:focus { border: 2px solid %3; }"
                                 "BitButton:pressed { background: %2; }"
                                 "BitButton:disabled { color: %6; border-color: %6; }")
                      .arg(face.name(), highlight.name(), hotTrack.name(), border, text.name(), disabled.name()));
}
