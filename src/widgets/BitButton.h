#pragma once

#include <QPixmap>
#include <QPushButton>

// A push button with a 16 x 16 picture left of its centred caption, a greyed copy of the
// picture for the disabled state, a face colour, a highlight colour and a hot-track colour.
// It is never a default button, not even inside a dialog: Enter presses it only while it
// has the focus.
class BitButton : public QPushButton
{
    Q_OBJECT
public:
    explicit BitButton(const QString &caption = {}, QWidget *parent = nullptr);

    void setGlyph(const QPixmap &glyph);       // also makes the greyed copy
    void setColors(const QColor &face, const QColor &highlight, const QColor &hotTrack);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_styled = false;
    QColor m_face, m_highlight, m_hotTrack;
};
