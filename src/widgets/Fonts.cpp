/*
 * Prepares fonts for the windows. installFontSubstitutions maps each listed family this machine
 * lacks onto the installed look-alikes, through Qt's substitution table. warmGlyphCaches draws
 * printable ASCII once in each distinct font of a window tree, so faces are loaded and glyphs
 * rasterised before the window is first shown. Running the substitutions first lets the warm-up
 * load the faces that will actually be used.
 */
#include "Fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QStringList>
#include <QWidget>

namespace {

struct Substitution
{
    const char *family;
    QStringList candidates;   // best first
};

}   // namespace

void installFontSubstitutions()
{
    const QStringList present = QFontDatabase::families();
    auto has = [&present](const QString &family) { return present.contains(family, Qt::CaseInsensitive); };

    const QStringList mono{"Liberation Mono", "DejaVu Sans Mono", "Nimbus Mono PS", "Noto Mono"};
    const QList<Substitution> table{
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans", "Nimbus Sans"}},
        {"Times New Roman", {"Liberation Serif", "DejaVu Serif", "Nimbus Roman"}},
        {"Courier New", mono},
        {"COURIER NEW", mono},
        {"Tahoma", {"Liberation Sans", "DejaVu Sans", "Nimbus Sans"}},
        {"Verdana", {"DejaVu Sans", "Liberation Sans", "Nimbus Sans"}},
    };

    for (const Substitution &s : table) {
        const QString family = QString::fromLatin1(s.family);
        if (has(family))
            continue;   // the real face is installed: use it
        QStringList found;
        for (const QString &c : s.candidates) {
            // A candidate that is not installed is skipped. A candidate already listed as a
            // substitute for the family is not added again, so calling this twice adds no
            // duplicates.
            if (has(c) && !QFont::substitutes(family).contains(c, Qt::CaseInsensitive))
                found << c;
        }
        // When no candidate is installed, the family gets no substitution at all.
        if (!found.isEmpty())
            QFont::insertSubstitutions(family, found);
    }
}

void warmGlyphCaches(const QWidget &window)
{
    QList<QFont> fonts;
    QSet<QString> seen;
    const auto add = [&](const QFont &font) {
        // Fonts are told apart by key, so widgets that share a font get it drawn once.
        if (!seen.contains(font.key())) {
            seen.insert(font.key());
            fonts << font;
        }
    };
    add(QApplication::font());   // tooltips and anything else without a font of its own
    QList<const QWidget *> widgets{&window};
    for (const QWidget *child : window.findChildren<QWidget *>())
        widgets << child;
    for (const QWidget *widget : widgets) {
        add(widget->font());
    }

    QString ascii;
    for (char c = ' '; c <= '~'; ++c)
        ascii += QLatin1Char(c);
    // The same raster engine and pixel format as a window's backing store.
    QImage scratch(8, 8, QImage::Format_RGB32);
    // The image is only a target for the drawing: its pixels are thrown away, and its size does
    // not matter.
    QPainter painter(&scratch);
    for (const QFont &font : fonts) {
        painter.setFont(font);
        // Glyphs are cached per quarter-pixel position along the line: draw each at all four.
        for (int quarter = 0; quarter < 4; ++quarter)
            for (const QChar c : ascii)
                painter.drawText(QPointF(quarter / 4.0, 4), QString(c));
    }
}
