#pragma once

#include <QLabel>
#include <QString>

// A label that stands for a URL: underlined, in the highlight colour, focusable. A click
// (or Enter/Space with focus) hands the URL to QDesktopServices; after a successful open
// it is drawn in the visited colour (purple) for the rest of the run. A label without a
// URL does nothing.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString &caption = {}, QWidget *parent = nullptr);

    void setUrl(const QString &url);
    QString url() const { return m_url; }
    bool visited() const { return m_visited; }
    bool openUrl();   // what a click does; true when the URL was opened

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;      // adds the keyboard focus frame
    void changeEvent(QEvent *event) override;          // keeps the link colour over a new palette

private:
    void applyColour();
    QColor linkColour() const;
    QString m_url;
    bool m_visited = false;
};
