/*
 * Splits Markdown line by line in two states, inside a fence or not, gathering code lines into
 * blocks and the remaining lines into text, which is then trimmed line by line with blank runs
 * collapsed.
 */
#include "MarkdownText.h"

#include <QStringList>

HtmlQuestionText splitMarkdownQuestion(const QString &markdown)
{
    QStringList textLines;
    QStringList codeBlocks;
    QStringList code;
    QString fence;
    // Only non-empty blocks are kept, so an empty fence adds nothing.
    auto endBlock = [&]() {
        if (!code.isEmpty())
            codeBlocks << code.join(u'\n');
        code.clear();
    };
    for (const QString &line : markdown.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!fence.isEmpty()) {
            // A fence closes at any line starting with the same three characters, so "~~~" cannot
            // close a "```" block; an unclosed fence runs to the end and its lines stay code.
            if (trimmed.startsWith(fence)) {
                fence.clear();
                endBlock();
            } else {
                code << line;
            }
            continue;
        }
        if (trimmed.startsWith(QLatin1String("```")) || trimmed.startsWith(QLatin1String("~~~"))) {
            endBlock();
            // The rest of the opening line, such as a language name, is dropped.
            fence = trimmed.left(3);
            continue;
        }
        // A blank line is not indented, so it ends an indented block: two indented runs separated
        // by a blank line become two blocks.
        if (line.startsWith(QLatin1String("    ")) || line.startsWith(u'\t')) {
            code << line.mid(line.startsWith(u'\t') ? 1 : 4);
            continue;
        }
        endBlock();
        textLines << line;
    }
    endBlock();

    HtmlQuestionText parts;
    QStringList kept;
    for (const QString &l : textLines) {
        const QString t = l.trimmed();
        // Leading blank lines are dropped and each run of blanks becomes one empty line.
        if (t.isEmpty() && (kept.isEmpty() || kept.last().isEmpty()))
            continue;
        kept << t;
    }
    while (!kept.isEmpty() && kept.last().isEmpty())
        kept.removeLast();
    parts.text = kept.join(u'\n');
    parts.code = codeBlocks.join(QStringLiteral("\n\n"));
    return parts;
}
