#include "Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {

struct Substitution
{
    const char *family;
    QStringList candidates;   // best first
};

} // namespace

void installFontSubstitutions()
{
    const QStringList present = QFontDatabase::families();
    auto has = [&present](const QString &family) {
        return present.contains(family, Qt::CaseInsensitive);
    };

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
            if (has(c) && !QFont::substitutes(family).contains(c, Qt::CaseInsensitive))
                found << c;
        }
        if (!found.isEmpty())
            QFont::insertSubstitutions(family, found);
    }
}
