#pragma once

#include <QPixmap>
#include <QPushButton>

// A push button with a 16 x 16 picture left of its centred caption, a greyed copy of the
// picture for the disabled state, a face colour, a highlight colour and a hot-track colour.
// It is never a default button, not even inside a dialog: Enter presses it only while it
// has the focus.
//
// A button with an Alt shortcut underlines its letter in the caption while Alt is held,
// as a learner used to menus expects; the caption itself stays as it is.
class BitButton : public QPushButton
{
    Q_OBJECT
public:
    explicit BitButton(const QString &caption = {}, QWidget *parent = nullptr);
    ~BitButton() override;

    void setGlyph(const QPixmap &glyph);   // also makes the greyed copy
    void setColors(const QColor &face, const QColor &highlight, const QColor &hotTrack);

    // The letter of the button's Alt shortcut (a null QChar: none). The first occurrence
    // of it in the caption, in either case, is underlined while Alt is held.
    void setShortcutLetter(QChar letter);
    QChar shortcutLetter() const { return m_shortcutLetter; }
    // The caption's index of the letter underlined while Alt is held; -1 when none.
    int underlinedIndex() const;
    // Whether Alt is held down now, as the buttons see it.
    static bool altHeld();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void initStyleOption(QStyleOptionButton *option) const override;

private:
    bool m_styled = false;
    QColor m_face, m_highlight, m_hotTrack;
    QChar m_shortcutLetter;
};
