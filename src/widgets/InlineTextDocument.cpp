/*
 * Returns an empty QVariant for every resource, so nothing external loads.
 */
#include "InlineTextDocument.h"

#include <QVariant>

InlineTextDocument::InlineTextDocument(QObject *parent)
    : QTextDocument(parent)
{
}

QVariant InlineTextDocument::loadResource(int, const QUrl &)
{
    return {};
}
