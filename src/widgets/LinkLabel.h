#pragma once

#include <QAbstractButton>
#include <QString>

// A caption that stands for a URL: underlined, in the highlight colour, focusable. A click
// (or Enter/Space with focus) hands the URL to QDesktopServices; after a successful open
// it is drawn in the visited colour (purple) for the rest of the run. A link without a
// URL does nothing. When nothing can open the URL, a click says so in a message (for a
// mail link: the address, subject and start of the message to write by hand). The caption
// is always drawn as plain text.
//
// It is a button rather than a QLabel: a focusable QLabel keeps a whole text document
// behind its caption, which costs more than the rest of the main window to lay out.
class LinkLabel : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString &caption = {}, QWidget *parent = nullptr);

    void setUrl(const QString &url);
    QString url() const { return m_url; }
    bool visited() const { return m_visited; }
    bool openUrl();   // what a click does; true when the URL was opened
    // What a click tells the learner when openUrl() fails.
    QString notOpenedMessage() const;

    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return m_alignment; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;   // Enter and Return click it too
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;     // keeps the link colour over a new palette
    void showEvent(QShowEvent *event) override;   // and over a new background role

private:
    void applyColour();
    void tellNotOpened();
    QColor linkColour() const;
    QString m_url;
    bool m_visited = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
