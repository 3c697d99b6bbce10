#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The C# colouring rules of the code viewer, as a pure function of one line and the
// state carried from the line before (an open block comment).
enum class CSharpTokenKind {
    Plain,               // black, regular
    Comment,             // navy, italic: "//" to line end, "/*" to "*/" across lines
    Keyword,             // green, bold: the 82-entry list, case ignored
    Region,              // blue, bold: "#region", "#endregion"
    ConditionalDefine,   // navy, bold: "#define" "#else" "#endif" "#error" "#if" "#line" "#undef" "#warning"
    Quote,               // blue: '...' or "..."
    Symbol,              // red: each character of  ,;:.()[]=-*/^%&^<>|!~ plus CR, LF
    Number,              // fuchsia, bold: a word beginning with a digit; "0x" makes A-F digits
    Url                  // blue, underlined: a web address
};

struct CSharpToken
{
    int start = 0;
    int length = 0;
    CSharpTokenKind kind = CSharpTokenKind::Plain;
    bool operator==(const CSharpToken &o) const { return start == o.start && length == o.length && kind == o.kind; }
};

enum class CSharpLineState { Normal = 0, InBlockComment = 1 };

// Tokens cover the line without gaps or overlaps, in order; adjacent Plain runs may be
// merged. `state` is the state at the start of the line and is updated to the state at
// its end.
std::vector<CSharpToken> tokenizeCSharpLine(QStringView line, CSharpLineState &state);

// The keyword lists of the styler, in their order (the first list holds "default" twice).
const QStringList &csharpStandardKeywords();
const QStringList &csharpRegionKeywords();
const QStringList &csharpConditionalDefines();
// The symbol characters.
const QString &csharpSymbolCharacters();
