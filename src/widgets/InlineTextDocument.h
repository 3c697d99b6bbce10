#pragma once

#include <QTextDocument>

// A text document for formatted text from the bank: it shows what the text itself holds
// and loads nothing else (no images or style sheets from files or the network).
class InlineTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit InlineTextDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
