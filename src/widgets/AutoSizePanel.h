#pragma once

#include <QFrame>

// A panel whose height follows its contents (the bottom of its lowest visible child)
// while automatic sizing is on. refreshSize() applies it after children changed.
class AutoSizePanel : public QFrame
{
    Q_OBJECT
public:
    explicit AutoSizePanel(QWidget *parent = nullptr);

    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }
    void refreshSize();
    int contentsHeight() const;

private:
    bool m_autoSize = true;
};
