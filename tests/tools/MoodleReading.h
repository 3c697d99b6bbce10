#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// An offline model of how Moodle reads a question file, translated step by step from its
// PHP code (main branch): core\xml_parser (lib/classes/xml_parser.php) and
// qformat_xml::import_headers/import_multichoice/import_multianswer
// (question/format/xml/format.php); qformat_gift::readquestion and escapedchar_pre/post
// (question/format/gift/format.php); qtype_multianswer_extract_question and its regular
// expressions (question/type/multianswer/questiontype.php); qformat_default's
// split_category_path and clean_question_name (question/format.php). It stops where
// Moodle stores the question: texts are the HTML Moodle keeps, fractions as it saves them.
struct MoodleAnswer
{
    QString text;          // the answer's HTML as stored
    double fraction = 0;   // 1 = full grade
};

struct MoodleSubquestion
{
    QString qtype;   // "multichoice", "numerical", "shortanswer"
    bool single = true;
    bool shuffle = false;
    std::vector<MoodleAnswer> answers;
    QStringList tolerances;   // numerical parts
};

struct MoodleQuestion
{
    QString qtype;          // as Moodle names it: multichoice, multianswer, truefalse, ...
    QStringList category;   // the category path in force, split into its names
    QString name;
    QString text;     // question text HTML as stored (Cloze parts as "{#1}", ...)
    QString format;   // "html", "moodle", ...
    bool single = true;
    bool shuffle = true;
    std::vector<MoodleAnswer> answers;
    std::vector<MoodleSubquestion> subquestions;
    QStringList errors;   // qtype_multianswer_validate_question
    QString idNumber;
    QStringList tags;
};

std::vector<MoodleQuestion> moodleReadXml(const QByteArray &xml);
std::vector<MoodleQuestion> moodleReadGift(const QString &text);

// The character data of every <text> element of an XML file as core\xml_parser keeps it:
// the pieces the PHP parser hands over (a text run, one reference, one CDATA section),
// those of white space alone dropped.
QStringList moodleXmlTexts(const QByteArray &xml);

// qtype_multianswer_extract_question on a question text (HTML as stored).
MoodleQuestion moodleExtractCloze(const QString &text);

// PHP's strip_tags() as clean_param(PARAM_TEXT) applies it, then trim().
QString moodleCleanText(const QString &text);
